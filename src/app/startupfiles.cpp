#include "app/startupfiles.h"

#include <QFileInfo>
#include <optional>

#include "app/mainstate.h"
#include "club/account.h"
#include "platform/core/system.h"

namespace vellory {

struct StartupFiles::Answers {
  std::optional<QByteArray> news;
  std::optional<QByteArray> paths[3];
};

StartupFiles::StartupFiles(const QString& folder, NewsFetch news, PathsFetch paths, std::function<void()> arrived)
    : onArrived_(std::move(arrived)) {
  // An interrupted rewrite of an earlier run leaves its temporary file behind.
  platform::RemoveStaleTemporaries(folder);
  platform::RemoveStaleTemporaries(QFileInfo(club::UserFilePath(folder)).absolutePath() + "/");
  // The settings file tells whether the paths file is wanted.
  settingsComplete_ = ReadSettingsFile(folder + kSettingsFileName, PathsFetch{});
  client_ = std::make_shared<platform::HttpClient>();
  if (!news) news = DefaultNewsFetch(client_);
  if (!settingsComplete_) paths = nullptr;
  else if (!paths) paths = DefaultPathsFetch(client_);
  fetch_ = std::thread([this, news = std::move(news), paths = std::move(paths)] {
    auto answers = std::make_shared<Answers>();
    answers->news = news();
    if (paths)
      for (auto& answer : answers->paths) answer = paths();
    // Queued to this object's thread; dropped if the object is gone by then
    // (it joins this thread before it goes).
    QMetaObject::invokeMethod(this, [this, answers] { Apply(*answers); }, Qt::QueuedConnection);
  });
}

StartupFiles::~StartupFiles() { Stop(); }

void StartupFiles::Stop() {
  if (client_) client_->Abort();
  if (fetch_.joinable()) fetch_.join();
}

void StartupFiles::Apply(const Answers& answers) {
  MainState& m = Main();
  const NewsAndLinks news = answers.news ? ParseNewsAndLinks(NewsText(*answers.news)) : NewsAndLinks{};
  m.NewsFlag = news.NewsFlag;
  m.NewsLines = news.NewsLines;
  m.ApkLink = news.ApkLink;
  m.StoreLink = news.StoreLink;
  if (settingsComplete_) ApplyServerPaths({answers.paths[0], answers.paths[1], answers.paths[2]});
  arrived_ = true;
  if (onArrived_) onArrived_();
}

}  // namespace vellory
