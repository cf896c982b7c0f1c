// The downloaded installer on disk: its file name, its digest, the private folder it is written
// to, and the writing itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The file name part of the address's path; "", "." and ".." give "download".
QString installerFileName(const QUrl& url);

// Whether the text is a SHA-256 digest: 64 hexadecimal digits.
bool isSha256Digest(const QString& text);

// Whether the bytes have this SHA-256 digest (hexadecimal, either case).
bool sha256Matches(const QByteArray& bytes, const QString& digest);

// Makes a new folder below the root that only the user can enter (mode 0700), with a name no one
// could have chosen beforehand; its path, or "" when it cannot be made.
QString makePrivateFolder(const QString& root);

// Writes the bytes to the file, replacing it as a whole (a symbolic link at the path is followed,
// as a user who chose that file expects). On failure writes "Could not open <path> for writing: <reason>" to the standard
// error stream and returns false.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// Writes an installer into a private folder made by makePrivateFolder, with the mode 0700; its
// path, or "" when it cannot be written (also when anything already lies at its path).
QString writePrivateInstaller(const QString& folder, const QString& fileName, const QByteArray& bytes);
