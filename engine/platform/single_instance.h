// One running copy of the desktop app per data folder, and the way a second start hands its
// request (a link to open, or only "come to the front") to the one that runs.
//
// The running copy listens on a local socket: `socketPathFor(folder)`, in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user) named after the data folder, or in the data folder itself
// when there is no runtime folder. A second start connects, sends one line and exits:
//   "open ADDRESS\n"   a link the desktop asked the app to open
//   "front\n"          nothing to open; the running window comes to the front
// The listener takes only connections from processes of its own user (the peer's credentials are
// checked), at most kMaxMessage bytes a message, and a message that is not whole within
// kMaxPolls polls is dropped; what a message carries is outside input and is checked by its
// receiver like any link. A socket left by a copy that died is found dead (nobody answers) and
// replaced.
// Meets: the window runner (app/runner.cpp), which claims or hands over before it opens a window
// and polls the listener once a frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SingleInstance {
  public:
    static constexpr std::size_t kMaxMessage = 4096;
    static constexpr int kMaxPolls = 120;

    struct Request {
        bool front = false;   // only "come to the front"
        std::string address;  // the link to open, when not only front
    };

    static std::filesystem::path socketPathFor(const std::filesystem::path& dataFolder);

    // Hands `request` to a running copy listening on `socket`; false when none answers.
    static bool handOver(const std::filesystem::path& socket, const Request& request);

    // Starts listening on `socket` (a dead copy's socket is replaced); null, with the reason in
    // `error`, when it cannot (a live copy answers there, or the socket cannot be made).
    static std::unique_ptr<SingleInstance> listen(const std::filesystem::path& socket,
                                                  std::string* error);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes what has arrived since the last poll, without waiting; each whole request goes to
    // `handle`.
    void poll(const std::function<void(const Request&)>& handle);

  private:
    SingleInstance() = default;
    struct Pending {
        int fd = -1;
        std::string buffer;
        int polls = 0;
    };
    int fd_ = -1;
    std::filesystem::path path_;
    std::vector<Pending> pending_;
};

}  // namespace engine
