#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when missing:
#   scripts/install-deps.sh main-job   what scripts/run.sh builds and runs
#   scripts/install-deps.sh all        that and everything scripts/test.sh
#                                      builds and tests (the default)
set -euo pipefail

# The main job: the compiler and build tools, and what the pictures are
# drawn with (FreeType, libpng, the DejaVu fonts, PLplot).
main_job_packages=(cmake ninja-build g++ make pkg-config
  libfreetype-dev libpng-dev fonts-dejavu-core libplplot-dev plplot-driver-cairo)

# The tests and benchmarks.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang-format)
# The fuzzers.
fuzz_packages=(clang libclang-rt-14-dev)
# The Windows cross build and its run under Wine; for frd.exe's libraries
# (scripts/build-windows-libraries.sh) MinGW-w64's zlib, dpkg-source for
# Debian's source packages, Tcl to make SQLite's single file and sqlite3 to
# make PROJ's database.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 libz-mingw-w64-dev dpkg-dev tcl sqlite3)
# The flight formats frd imports (XML, JSON, gzip, zip, the geoid); frd
# builds without them and names what it then cannot read.
format_packages=(libpugixml-dev nlohmann-json3-dev zlib1g-dev libminizip-dev libproj-dev proj-data proj-bin)
# The Debian 11 release build, and the package.
release_packages=(debootstrap zip unzip binutils)

purpose=${1:-all}
case "$purpose" in
  main-job) packages=("${main_job_packages[@]}") ;;
  all) packages=("${main_job_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}" "${format_packages[@]}"
         "${windows_packages[@]}"
         "${release_packages[@]}") ;;
  *) echo "usage: $0 [main-job|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
