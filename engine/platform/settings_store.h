// The settings store: the few values the app keeps between runs (music and vibration switches,
// first-run flags, the date the rate prompt was last offered), by key.
//
// A value is a 32-bit int, a float or a text. A key holds one type at a time: the last set wins,
// and reading a key as another type than it holds gives the fallback, as an absent key does
// (0, 0.0 or ""). Each set sends the trace line `pref KEY VALUE` (an int in decimal, a float with
// up to 6 significant digits, a text as a JSON string) and writes the whole store through to disk.
//
// On disk the store is one JSON object in the data folder (`settings.json`: key to number or
// string). A write never replaces the file in place: it writes a temp file of its own beside it
// (`settings.json.XXXXXX.tmp`, a fresh name every time, so two writers never share one), flushes
// and syncs it, renames it over the old file and syncs the folder. So a crash at any point leaves
// either the old or the new file, never a torn one; a leftover temp file is ignored, and removed
// by the next writable store made on the folder.
// A failed write (a full disk, a vanished folder) keeps the old file and the new value in memory,
// logs one line, and the next write tries again with everything.
//
// A file that cannot be read or parsed is logged (naming the file and what is wrong) and read as
// empty; it is first moved aside to `settings.json.broken` (or, when that name is taken by an
// earlier one or anything else, `settings.json.broken.2`, `.3`, ...), so that a parent's settings
// are never silently overwritten and each damaged file can be looked at. Entries of a type the
// store does not hold (a boolean, a list, an int beyond 32 bits) are logged and skipped; the rest
// loads, and the file is copied aside as well.
//
// The file is read only when it is a regular file of at most 1 MB (assets::readRegularFile): a
// FIFO, a device or a huge file is refused like a broken one, and nothing waits on it.
//
// Only one app at a time owns a data folder (DataFolderLock, data_folder_lock.h); a second one
// makes its store read-only: it reads the file as the owner last wrote it, keeps its own changes
// for this run only and never touches the folder (no write, no file moved aside).
//
// A store made without a folder lives in memory only (tests, and the platform's default).
// Meets: engine/core/log (trace and log lines), the platform services (platform.h) that own it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    // The steps of one write, in order, for tests that simulate a crash or a failure at one.
    enum class WriteStep { OpenTemp, WriteTemp, SyncTemp, Rename, SyncFolder };
    // What happens at a step: it works; it fails as the system would report a full disk (the store
    // cleans up and logs); or the process dies right there (nothing more happens, files stay as
    // they are: at WriteTemp the temp file holds half of the text).
    enum class WriteFault { None, Fail, Crash };
    using WriteFaultHook = std::function<WriteFault(WriteStep)>;

    static constexpr const char* kDefaultFileName = "settings.json";
    enum class Access { ReadWrite, ReadOnly };

    // In memory only: nothing is read or written.
    SettingsStore();
    // Backed by `folder/fileName`; creates the folder if needed and loads the file now. An empty
    // folder means in memory only. ReadOnly: loads the file and never writes the folder.
    explicit SettingsStore(std::filesystem::path folder, std::string fileName = kDefaultFileName,
                           Access access = Access::ReadWrite);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    void setInt(std::string_view key, int value);
    // A NaN or infinite value has no form in the file: it is logged and not stored.
    void setFloat(std::string_view key, float value);
    // Bytes that are not UTF-8 are stored in the file as U+FFFD.
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    // Both write through (no trace line). Deleting an absent key does nothing.
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes everything now (a retry after a failed write). True when the file is up to date or
    // the store is in memory only; false for a read-only store.
    bool save();
    // Reads the file again, dropping the values in memory: another store on the same folder (an
    // earlier run, a second instance) may have written it.
    void reload();

    bool inMemoryOnly() const { return filePath_.empty(); }
    bool readOnly() const { return readOnly_; }
    // The backing file; empty when in memory only.
    const std::filesystem::path& filePath() const { return filePath_; }

    // Tests only: called before each step of every write.
    void setWriteFaultHook(WriteFaultHook hook) { faultHook_ = std::move(hook); }

  private:
    using Value = std::variant<int, float, std::string>;

    void set(std::string_view key, Value value, const std::string& traceValue);
    const Value* find(std::string_view key) const;
    void load();
    bool writeThrough();
    WriteFault fault(WriteStep step) const;
    bool isTempFileName(const std::string& name) const;
    void removeStaleTempFiles();

    std::filesystem::path folder_;
    std::filesystem::path filePath_;
    std::map<std::string, Value, std::less<>> values_;
    WriteFaultHook faultHook_;
    bool readOnly_ = false;
};

}  // namespace engine
