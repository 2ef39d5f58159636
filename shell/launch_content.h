// LaunchContent: whether the app was launched to open content a push message or deep link named,
// and whether that content has been opened.
//
// Start-up keeps the splash up until named content is open. The notification handling sits above
// the shell (services/), so it registers its answers here once; until it does, the app was not
// launched for content.
// Meets: GameController (start-up), PushNotification and OpenContent (services).
#pragma once

class LaunchContent {
  public:
    virtual ~LaunchContent() = default;

    // Content named by a message or link is being opened.
    virtual bool OpenedByNotification() const = 0;
    // The opening has finished, or was given up.
    virtual bool ContentOpened() const = 0;

    // The registered answers, or "not launched for content".
    static const LaunchContent& Get();
    // Registers the notification handling's answers (they must outlive every run); null removes.
    static void Register(const LaunchContent* answers);
};
