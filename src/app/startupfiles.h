// The files the start-up reads: the settings file at once, after an earlier
// run's leftover temporary files are swept, and the news and the server
// paths files on a thread of their own while the intro shows.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

#include "app/news.h"
#include "shell/settings.h"

namespace vellory {

class StartupFiles : public QObject {
 public:
  // Sweeps `folder` and the user file's folder, reads the settings file and
  // starts fetching: the news always, the paths only when the settings file
  // was complete. Unset fetches use the built-in addresses, with a client
  // that Stop() can abort. Once the files are in and applied (the news and
  // links to Main(), the paths to the settings), `arrived` runs on this
  // object's thread.
  StartupFiles(const QString& folder, NewsFetch news, PathsFetch paths, std::function<void()> arrived);
  ~StartupFiles() override;

  bool SettingsComplete() const { return settingsComplete_; }
  bool Arrived() const { return arrived_; }
  // Ends a fetch still waiting on a server and waits for its thread: the
  // program's exit is not held by a silent server.
  void Stop();

 private:
  struct Answers;
  void Apply(const Answers& answers);

  bool settingsComplete_ = false;
  bool arrived_ = false;
  std::function<void()> onArrived_;
  std::shared_ptr<platform::HttpClient> client_;
  std::thread fetch_;
};

}  // namespace vellory
