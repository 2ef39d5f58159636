// The desktop device hands only web addresses to the system; everything is traced as headless.
#include "engine/platform/sdl_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

// Asks the device to open addresses that are not web addresses and checks, through the trace sink
// and the log, that each is traced once and refused.
TEST(SdlDeviceTest, OnlyWebAddressesLeaveTheAppAndEveryOneIsTraced) {
    std::vector<std::string> traced;
    // The sink writes to a local vector, so the earlier sink has to be put back before the test
    // returns.
    engine::TraceSink before = engine::setTraceSink([&](std::string_view line) {
        if (line.starts_with("url ")) traced.emplace_back(line);
    });
    engine::SdlDevice device;
    struct Case {
        const char* address;
        bool refused;
    };
    // "httpx" begins like a web scheme, so comparing only the first four letters would let it
    // through.
    const Case cases[] = {
        {"file:///etc/passwd", true},
        {"mailto:someone@example.org", true},
        {"javascript:alert(1)", true},
        {"httpx://example.org", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        engine::clearLogHistory();
        traced.clear();
        device.openURL(c.address);
        // Guards the access to the first element below.
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find(c.address), std::string::npos);
        bool refused = false;
        for (const std::string& line : engine::logHistory())
            refused = refused || line.find("only web addresses") != std::string::npos;
        EXPECT_EQ(refused, c.refused);
    }
    engine::setTraceSink(before);
}

// Which addresses count as web addresses (those are opened, so the table is checked without
// opening any): the scheme is not case-sensitive.
TEST(SdlDeviceTest, AWebAddressIsHttpOrHttpsInAnyCase) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org", true},
        {"HTTPS://example.org", true},
        {"Http://example.org", true},
        {"http:/example.org", false},
        {"httpsx://example.org", false},
        {"ftp://example.org", false},
        {"", false},
        {"https:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::isWebAddress(c.address), c.web) << c.address;
}

}  // namespace
