// The single copy's listener: a request handed over arrives whole, a dead copy's socket is
// replaced, a live one is not taken over, and malformed or oversized messages are dropped.
#include "engine/platform/single_instance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {
namespace fs = std::filesystem;

struct SingleInstanceTest : ::testing::Test {
    fs::path dir;
    fs::path socket;
    SingleInstanceTest() {
        std::string pattern = (fs::temp_directory_path() / "single_test_XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        socket = dir / "s.sock";
    }
    ~SingleInstanceTest() override { fs::remove_all(dir); }

    std::vector<SingleInstance::Request> pollAll(SingleInstance& l, int times = 3) {
        std::vector<SingleInstance::Request> got;
        for (int i = 0; i < times; ++i) l.poll([&](const auto& r) { got.push_back(r); });
        return got;
    }
    // Sends raw bytes as a later start would, without the handOver framing.
    void sendRaw(const std::string& bytes) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, socket.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ::close(fd);
    }
};

TEST_F(SingleInstanceTest, RequestsArriveAndADeadCopysSocketIsReplacedButALiveOneIsNot) {
    EXPECT_FALSE(SingleInstance::handOver(socket, {false, "wagonwise://open?3:Apple"}))
        << "nobody listens yet";
    auto first = SingleInstance::listen(socket, nullptr);
    ASSERT_TRUE(first);
    std::string why;
    EXPECT_FALSE(SingleInstance::listen(socket, &why)) << "a live copy is not taken over";
    EXPECT_NE(why.find("another copy is running"), std::string::npos) << why;

    ASSERT_TRUE(SingleInstance::handOver(socket, {false, "wagonwise://open?3:Apple"}));
    ASSERT_TRUE(SingleInstance::handOver(socket, {true, ""}));
    auto got = pollAll(*first);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].address, "wagonwise://open?3:Apple");
    EXPECT_TRUE(got[1].front);

    // A copy that died leaves its socket file: the next one replaces it.
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const fs::path dead = dir / "dead.sock";
        std::strcpy(a.sun_path, dead.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);  // bound, never listening: what a killed copy leaves
        EXPECT_TRUE(fs::exists(dead));
        EXPECT_TRUE(SingleInstance::listen(dead, nullptr));
    }
}

TEST_F(SingleInstanceTest, MessagesThatAreNoRequestAreDropped) {
    auto listener = SingleInstance::listen(socket, nullptr);
    ASSERT_TRUE(listener);
    const std::string cases[] = {
        "close\n",                                           // no such request
        "open \n",                                           // nothing to open
        "open wagonwise://open?3:Apple",                     // never finished
        std::string(SingleInstance::kMaxMessage + 10, 'x'),  // too long
    };
    for (const std::string& c : cases) {
        sendRaw(c);
        EXPECT_TRUE(pollAll(*listener).empty()) << c.substr(0, 40);
    }
    // The listener still works after them.
    ASSERT_TRUE(SingleInstance::handOver(socket, {false, "x:?1:2"}));
    EXPECT_EQ(pollAll(*listener).size(), 1u);
}

}  // namespace
}  // namespace engine
