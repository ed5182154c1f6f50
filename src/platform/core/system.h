// Services of the operating system the program relies on: its own folder, the
// temporary folder, web addresses, safe file rewrites and the
// read-only attribute.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vellory::platform {

// The folder of the running executable, with a trailing '/'.
QString ProgramFolder();

// The folder of the files the program keeps beside itself (settings, champions
// table, cursor, user file), with a trailing '/': the program's folder when
// files can be written there and it is no installed "<prefix>/bin" (one with
// "<prefix>/share/vellory" beside it); otherwise the player's data folder
// "$XDG_DATA_HOME/vellory" (by default "~/.local/share/vellory"), where the
// first start copies the shipped files from ShippedFolders(). Decided once
// per run.
QString DataFolder();

// Where the files shipped with the program are looked for, first to last,
// each with a trailing '/': the program's folder and, for a program installed
// as "<prefix>/bin/vellory", "<prefix>/share/vellory/" (found from the
// program's own place, so any prefix works).
QStringList ShippedFolders(const QString& programFolder);

// The path of the shipped file `name` in the first of ShippedFolders that
// holds it as a regular file; when none does, its path in the program's
// folder.
QString ShippedFile(const QString& programFolder, const QString& name);

// The player's data folder, "$XDG_DATA_HOME/vellory/" (a data home that is
// empty or relative: `home` + "/.local/share"), whether or not it exists.
QString PlayerDataFolder(const QString& dataHome, const QString& home);
// The same for this run's environment.
QString PlayerDataFolder();

// How DataFolder decides, with its inputs given: the data home (empty or
// relative: `home` + "/.local/share"), the names of the shipped files, and
// whether a folder can be written. Copies only files the data folder lacks,
// each from the first of ShippedFolders that holds it; when the data folder
// cannot be made, the program's folder is kept.
QString ChooseDataFolder(const QString& programFolder, const QString& dataHome, const QString& home,
                         const QStringList& shippedFiles, const std::function<bool(const QString&)>& writable);

// True when a new file can be made in `folder` (tried, not guessed: the
// owner's rights, a read-only mount and a full disk all count).
bool CanWriteIn(const QString& folder);

// The system's temporary folder ($TMPDIR or /tmp), with a trailing '/'.
QString TempFolder();

// A temporary folder of this user's alone, with a trailing '/': the runtime
// folder's "vellory", else "vellory-<uid>" in the temporary folder, made
// with mode 0700. When another account holds that name, a fresh folder of an
// unguessable name. Files with fixed names go here, so that nobody else can
// take their place.
QString UserTempFolder();

// True for an absolute http:// or https:// address with a host and no blank
// or control character anywhere. Only such addresses are handed to the
// browser or downloaded.
bool IsWebAddress(const QString& url);

// The "mailto:" address for an e-mail address, percent-encoded; empty when
// the address is empty or holds a control character or '?' (which would add
// headers or a body to the message).
QByteArray MailToAddress(const QString& address);

// Replaces the file at `path` by `bytes` so that a crash or failure leaves
// either the old or the new file whole: the bytes go to a temporary file in
// the same folder, are flushed to disk and renamed over the old file. On
// failure the old file is intact and no temporary file remains. A read-only
// file is not replaced (as writing to it would be refused). The new file gets
// `mode` when given, else the old file's permissions, else the usual ones for
// a new file.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, std::optional<unsigned> mode = {});

// Removes the temporary files that WriteFileAtomic leaves behind when the
// program dies in the middle of a rewrite ("<name>.tmp-" and eight lower-case
// letters or digits) from `folder`, when they are regular files of this user
// last changed more than `minAge` seconds ago: a younger one may belong to
// another copy of the program writing right now. Returns how many it removed.
int RemoveStaleTemporaries(const QString& folder, int minAge = 60);

// Read-only means the owner has no write permission. A missing file is not
// read-only.
bool IsReadOnly(const QString& path);
// Setting read-only takes every write permission away; clearing it gives the
// owner write permission back. Returns false when the file cannot be changed.
bool SetReadOnly(const QString& path, bool readOnly);

}  // namespace vellory::platform
