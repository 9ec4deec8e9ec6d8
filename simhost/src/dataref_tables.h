#pragma once
// The published dataref tables of X-Plane 11 and 12 (simhost/data/), built
// into the host as text.
namespace simhost {

extern const char kDatarefTable11[];
extern const char kDatarefTable12[];

}  // namespace simhost
