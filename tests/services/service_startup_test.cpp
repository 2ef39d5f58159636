// Service start-up over the local services: the ready notice calls its subscribers once, in the
// authored order; the real content's start-up switches the crash reporter on, sets the remote
// defaults and logs the version --version prints; remote settings read an optional override file;
// an uncaught exception leaves a crash report in the data folder.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "services/local_services.h"
#include "services/remote_settings.h"
#include "services/services_init.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

namespace fs = std::filesystem;

// Records the calls it gets from the ready notice.
class ReadyRecorder : public engine::Component {
    ENGINE_COMPONENT(ReadyRecorder)
  public:
    // Static, so the record is shared between recorders and outlasts a test; clear it before use.
    static inline std::vector<std::string> calls;
    void First() { calls.push_back("First"); }
    void Second() { calls.push_back("Second"); }
    static void describe(engine::Schema<ReadyRecorder>& s) {
        s.method("First", &ReadyRecorder::First).method("Second", &ReadyRecorder::Second);
    }
};
ENGINE_REGISTER_COMPONENT(ReadyRecorder);

namespace {

// Looks for part inside a single line, case and all. The history can hold lines from earlier work,
// so the result means something only after a clear at the start.
bool logged(std::string_view part) {
    for (const auto& l : engine::logHistory())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

struct ServiceStartupTest : ShellTest {
    // The process id keeps test processes running side by side out of one another's folders.
    fs::path data = fs::temp_directory_path() / ("wagon-services-" + std::to_string(::getpid()));
    ServiceStartupTest() {
        // An earlier process with the same id may have died and left its folder behind.
        fs::remove_all(data);
        fs::create_directories(data);
        engine::PlatformServices services;
        services.dataFolder = data;
        engine::installPlatform(std::move(services));
        stage();
        engine::clearLogHistory();
    }
    ~ServiceStartupTest() override { fs::remove_all(data); }

    engine::MethodBinding bind(ReadyRecorder* r, const char* method) {
        const engine::ComponentType& t = engine::componentType<ReadyRecorder>();
        engine::MethodBinding b;
        b.target = r;
        b.type = &t;
        b.method = t.findMethod(method);
        b.methodName = method;
        return b;
    }
    void writeOverride(const std::string& json) {
        // Opening the stream empties an older file, and the temporary closes at the end of the
        // statement, so the text is complete in the file before the next line of a test runs.
        std::ofstream(data / "remote_settings.json") << json;
    }
};

TEST_F(ServiceStartupTest, TheReadyNoticeCallsItsSubscribersOnceInTheirOrder) {
    ReadyRecorder::calls.clear();
    auto* recorder = engine::Object::create("Recorder")->addComponent<ReadyRecorder>();
    auto* init = engine::Object::create("ServicesInit")->addComponent<ServicesInit>();
    // Bound against the order of declaration, so a notice that followed the schema would give
    // First, Second and fail.
    init->servicesInitilize = {bind(recorder, "Second"), bind(recorder, "First")};
    // Ten frames, so that a notice repeated in a later frame would show up as extra calls.
    frames(10);
    EXPECT_TRUE(init->servicesReady);
    EXPECT_EQ(ReadyRecorder::calls, (std::vector<std::string>{"Second", "First"}));
}

TEST_F(ServiceStartupTest, RemoteSettingsKeepTheFourDefaultsWithoutAnOverride) {
    auto* remote = engine::Object::create("RemoteSettings")->addComponent<RemoteSettings>();
    frame();
    remote->OnServicesInit();
    auto& config = services::RemoteConfig::Get();
    EXPECT_EQ(std::get<std::string>(config.Value("config_test_string")), "default local string");
    // std::get throws when the stored type differs, so these lines pin the type of a setting as
    // well as its value: the int is held as a long long.
    EXPECT_EQ(std::get<long long>(config.Value("config_test_int")), 1);
    EXPECT_EQ(std::get<double>(config.Value("config_test_float")), 1.0);
    EXPECT_EQ(std::get<bool>(config.Value("config_test_bool")), false);
    remote->FetchDataAsync();
    EXPECT_TRUE(remote->remoteConfig);
    EXPECT_EQ(std::get<long long>(config.Value("config_test_int")), 1);
}

TEST_F(ServiceStartupTest, AnOverrideFileIsTakenAsAnUpdateAndABrokenOneIsLogged) {
    // 7 and true replace their defaults, the text setting is absent and keeps its default, and the
    // list under colours is refused by itself without spoiling the two good entries.
    writeOverride(R"({"config_test_int": 7, "config_test_bool": true, "colours": [1]})");
    auto* remote = engine::Object::create("RemoteSettings")->addComponent<RemoteSettings>();
    remote->OnServicesInit();
    frame();  // listening: the file arrives as an update and is activated
    auto& config = services::RemoteConfig::Get();
    EXPECT_EQ(std::get<long long>(config.Value("config_test_int")), 7);
    EXPECT_EQ(std::get<bool>(config.Value("config_test_bool")), true);
    EXPECT_EQ(std::get<std::string>(config.Value("config_test_string")), "default local string");
    EXPECT_TRUE(logged("colours must be a text, a number or true/false"));

    writeOverride("{ not json");
    remote->FetchDataAsync();
    EXPECT_TRUE(logged("is not one JSON object; defaults kept"));
    EXPECT_TRUE(logged("Fetch was unsuccessful"));
    remote->ConfigUpdateListenerEventHandler("no connection", {});
    EXPECT_TRUE(logged("Error occurred while listening: no connection"));
}

TEST_F(ServiceStartupTest, AnUncaughtExceptionLeavesACrashReportInTheDataFolder) {
    const fs::path folder = data;
    EXPECT_DEATH(
        {
            services::CrashReporter::ReportUncaughtExceptionsAsFatal(folder);
            try {
                throw std::runtime_error("the tender came off the rails");
            } catch (...) {
                // Called inside the handler, while the exception is still the current one, so the
                // terminate handler can read its text. Letting it escape instead would have the
                // death test report a throw and not a death.
                std::terminate();  // what an exception leaving the frame loop comes to
            }
        },
        "");
    // The statement died in a child process; this one reads what it left. The folder started
    // empty, so the first report is number 1.
    std::ifstream report(data / "crash-reports" / "crash-1.txt");
    ASSERT_TRUE(report.good());
    std::string all((std::istreambuf_iterator<char>(report)), {});
    EXPECT_NE(all.find("uncaught exception: the tender came off the rails"), std::string::npos);
}

TEST(ServiceStartupRealContentTest, StartUpSwitchesTheServicesOnAndLogsTheVersion) {
    // There is no fixture here to clear the history, and the last check needs it: a matching line
    // from an earlier test would fail it.
    engine::clearLogHistory();
    app::Options options;
    options.headless = true;
    options.contentDir = realContent();
    std::string error;
    auto host = app::AppHost::create(options, &error);
    ASSERT_TRUE(host) << error;
    host->start();
    for (int i = 0; i < 10; ++i) host->step();
    EXPECT_TRUE(services::CrashReporter::reportingUncaught());
    EXPECT_EQ(std::get<std::string>(services::RemoteConfig::Get().Value("config_test_string")),
              "default local string");
    std::string version = app::versionText();  // "wagonwise VERSION\n"
    // From "wagonwise VERSION\n" this keeps "VERSION\n", and pop_back then drops the line end.
    // Without a space find gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    version = version.substr(version.find(' ') + 1);
    version.pop_back();
    EXPECT_TRUE(logged("App Version: " + version));
    // Nothing on the desktop can tell the version code: it reads -1, not a made-up 1.
    EXPECT_TRUE(logged("bundle Version code: -1"));
    EXPECT_FALSE(logged("could not resolve all service dependencies"));
}

}  // namespace
