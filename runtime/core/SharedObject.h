#pragma once
// The settings store: a named local store of JSON values, one file per name.
//
// A flush writes `<name>.json.tmp`, syncs it, renames it over `<name>.json`
// and syncs the folder, so a crash or power cut leaves the old or the new
// contents, never a torn file. The temp file is always made new (what stood
// at its name is removed first, and a link there is never followed), so no
// flush writes outside the folder. A file that cannot be read or parsed, that
// holds anything but a JSON object, that is not a regular file (a FIFO, a
// device, a folder), is larger than kMaxFileBytes or nests deeper than
// kMaxDepth, is renamed aside to `<name>.json.corrupt-<n>` (the first unused
// n from 1, so an earlier one is never overwritten), said on stderr, and the
// store reads as empty. The file is opened without blocking. A flush that
// fails for real (a full disk) says so on stderr too.
//
// Names are encoded for the file system: letters, digits, '_' and '-' stay,
// every other byte becomes %XX, so no name can reach outside the folder and
// two names never share a file.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class SharedObject {
public:
    // The steps of a flush, in order; the fault hook can fail any of them.
    enum class FlushStep { OpenTemp, Write, Sync, Close, Rename, SyncDir };

    // Bounds on a store file read back: far beyond what the app writes.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxDepth = 100;

    // The store of this name in the current folder (the runtime's storeDir
    // when a runtime is current and has one, else the folder given to
    // setDirectory), loaded on first use and shared afterwards. Null for an
    // empty name. With no folder at all the store lives in memory only and
    // every flush fails.
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);

    // The folder used when no runtime gives one.
    static void setDirectory(const std::string& dir);

    // Tests: `hook(step)` returning true makes that step fail as a crash at
    // that point would (the temp file is left as it stands). Empty: no faults.
    static void setFaultHook(std::function<bool(FlushStep)> hook);
    // Tests: forgets every loaded store, as a restart of the app would.
    static void resetCache();

    // The file name a store name is kept under ("<encoded>.json").
    static std::string fileNameFor(const std::string& name);

    // The values; always a JSON object after loading.
    nlohmann::json data = nlohmann::json::object();

    // Writes `data` to disk durably. False on any failure (and when `data` is
    // not an object, or would make a file the store refuses to read back);
    // never throws.
    bool flush();
    // Empties the store and deletes its file.
    void clear();

    const std::string& name() const { return name_; }
    // The store's file, or empty for a store kept in memory only.
    const std::string& path() const { return path_; }

private:
    SharedObject(std::string name, std::string dir);
    void load();

    std::string name_;
    std::string dir_;
    std::string path_;
};

}  // namespace rt
