/*
 * Writes each recording on a thread of its own, so that the disk does not hold up the caller.
 * Records go into a worker's pending list, its thread appends them to the recording file in
 * rounds, and once told to finish it copies that file to its final name through
 * MakeRecordingWhole. The functions that keep the list of workers must be called from one thread,
 * since the list itself has no lock. The order is start, append, finish, then reap or wait;
 * MakeRecordingWhole also works alone on a file left behind.
 */
#include "recording/recording_file.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "data/file_system.h"
#include "data/safe_output.h"

namespace tarnwick {

namespace {

// How often a worker writes what it was handed: twice a second keeps at
// most a second's records unwritten.
constexpr std::chrono::milliseconds kWriteInterval(500);
constexpr std::size_t kCopyRecords = 4096;

class RecordingWorker {
public:
    RecordingWorker(std::string recordingPath, std::string finalPath)
        : recordingPath_(std::move(recordingPath)), finalPath_(std::move(finalPath)), thread_([this] { Run(); }) {}
    // Destroying a std::thread that is still joinable terminates the program, so it is joined
    // here. Finish comes first, as Run would otherwise not end.
    ~RecordingWorker() {
        Finish();
        if (thread_.joinable()) thread_.join();
    }
    RecordingWorker(const RecordingWorker &) = delete;
    RecordingWorker &operator=(const RecordingWorker &) = delete;

    void Append(const std::vector<DataPoint> &records) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.insert(pending_.end(), records.begin(), records.end());
    }
    void Finish() {
        {
            // Under the lock the flag cannot change between the thread's check and its wait, which
            // would miss the wake-up and cost up to 500 ms.
            std::lock_guard<std::mutex> lock(mutex_);
            finishing_ = true;
        }
        wake_.notify_one();
    }
    bool Done() const { return done_.load(); }
    RecordingFileOutcome Join() {
        if (thread_.joinable()) thread_.join();
        return outcome_;
    }
    std::string TakeProblem() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string problem;
        problem.swap(problem_);
        return problem;
    }

private:
    void Run() {
        std::FILE *file = OpenForAppending(recordingPath_.c_str());
        std::vector<DataPoint> batch;
        bool finishing = false;
        bool failing = false;
        while (!finishing) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait_for(lock, kWriteInterval, [this] { return finishing_; });
                batch.insert(batch.end(), pending_.begin(), pending_.end());
                pending_.clear();
                // Read under the same lock as the pending records, so everything appended before
                // Finish is in this last round.
                finishing = finishing_;
            }
            if (file == nullptr) file = OpenForAppending(recordingPath_.c_str());
            // What could not be written stays in the batch for the next round.
            const std::size_t written =
                file == nullptr ? 0 : std::fwrite(batch.data(), sizeof(DataPoint), batch.size(), file);
            // fflush of a null pointer would flush every open output stream, hence the test.
            const bool flushed = file != nullptr && std::fflush(file) == 0;
            batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(written));
            const bool failed = !batch.empty() || (written > 0 && !flushed);
            if (failed && !failing) Report("Unable to write " + recordingPath_);
            failing = failed;
        }
        // Closed before MakeRecordingWhole reads the same path and removes it. If the last round
        // failed, the recording file stays where it is.
        if (file != nullptr) std::fclose(file);
        outcome_ = failing ? RecordingFileOutcome{false, 0, finalPath_, "Unable to write " + recordingPath_}
                           : MakeRecordingWhole(recordingPath_, finalPath_);
        // Set after outcome_, when the thread is about to end, so the Join in ReapRecordingFiles
        // hardly waits.
        done_.store(true);
    }
    void Report(const std::string &problem) {
        std::lock_guard<std::mutex> lock(mutex_);
        problem_ = problem;
    }

    const std::string recordingPath_, finalPath_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<DataPoint> pending_;
    bool finishing_ = false;
    std::string problem_;
    std::atomic<bool> done_{false};
    RecordingFileOutcome outcome_{false, 0, "", ""};
    std::thread thread_;  // last: it starts once everything above is made
};

// The current recording's worker last; earlier ones still finishing before it.
std::vector<std::unique_ptr<RecordingWorker>> Workers;
// True while the last worker takes records. A worker is Done only after Finish, so
// ReapRecordingFiles does not erase the open one, and back() is valid whenever this is true.
bool CurrentOpen = false;

}  // namespace

void StartRecordingFile(const std::string &recordingPath, const std::string &finalPath) {
    Workers.push_back(std::make_unique<RecordingWorker>(recordingPath, finalPath));
    CurrentOpen = true;
}

void AppendToRecordingFile(const std::vector<DataPoint> &records) {
    if (CurrentOpen && !records.empty()) Workers.back()->Append(records);
}

void FinishRecordingFile() {
    if (CurrentOpen) Workers.back()->Finish();
    CurrentOpen = false;
}

std::vector<RecordingFileOutcome> ReapRecordingFiles() {
    std::vector<RecordingFileOutcome> outcomes;
    for (auto worker = Workers.begin(); worker != Workers.end();) {
        if (!(*worker)->Done()) {
            ++worker;
            continue;
        }
        outcomes.push_back((*worker)->Join());
        worker = Workers.erase(worker);
    }
    return outcomes;
}

std::vector<RecordingFileOutcome> WaitForRecordingFiles() {
    FinishRecordingFile();
    std::vector<RecordingFileOutcome> outcomes;
    for (auto &worker : Workers) {
        worker->Finish();
        outcomes.push_back(worker->Join());
    }
    Workers.clear();
    return outcomes;
}

std::string TakeRecordingFileProblem() { return CurrentOpen ? Workers.back()->TakeProblem() : std::string(); }

RecordingFileOutcome MakeRecordingWhole(const std::string &recordingPath, const std::string &finalPath) {
    RecordingFileOutcome outcome{false, 0, finalPath, ""};
    std::FILE *in = OpenForReading(recordingPath.c_str());
    if (in == nullptr) {
        outcome.Error = "Unable to read " + recordingPath;
        return outcome;
    }
    OutputRules rules;
    rules.SyncToDisk = false;
    SafeOutput out(finalPath, rules);
    if (!out.IsOpen()) {
        std::fclose(in);
        outcome.Error = out.Error();
        return outcome;
    }
    // Whole records only: a last partial one (cut off by a crash) is left out.
    std::vector<DataPoint> chunk(kCopyRecords);
    // fread counts whole items: if a DataPoint were 100 bytes, a file of 250 would give 2 records
    // and leave out the last 50 bytes. It can return 0 on an error as well as at the end, hence
    // the ferror below.
    for (std::size_t got; (got = std::fread(chunk.data(), sizeof(DataPoint), chunk.size(), in)) > 0;) {
        out.Write(chunk.data(), got * sizeof(DataPoint));
        outcome.Records += static_cast<long long>(got);
    }
    const bool readWhole = std::ferror(in) == 0;
    std::fclose(in);
    if (!readWhole) {
        outcome.Error = "Unable to read " + recordingPath;
        return outcome;
    }
    if (!out.Commit()) {
        outcome.Error = out.Error();
        return outcome;
    }
    // Comes only after Commit, so a failure at a step above leaves the recording there to be
    // recovered later.
    RemovePathNow(recordingPath.c_str());
    outcome.Whole = true;
    return outcome;
}

}  // namespace tarnwick
