/*
 * Helpers for the downloaded installer: naming it from its address, checking a hexadecimal SHA-256
 * digest, making a fresh owner-only folder, and writing bytes. The bytes go either to a path the
 * user chose, or into that folder with owner-only permissions, where anything already present at
 * the path is refused.
 */
#include "update/InstallerFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

QString installerFileName(const QUrl& url)
{
    // QFileInfo keeps the text after the last slash, so a path ending in "/" gives an empty name
    // and the fallback.
    const QString name = QFileInfo(url.path()).fileName();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("download");
    return name;
}

bool isSha256Digest(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F'))
            return false;
    }
    return true;
}

bool sha256Matches(const QByteArray& bytes, const QString& digest)
{
    if (!isSha256Digest(digest))
        return false;
    const QByteArray actual = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // The computed hex is lowercase, so lowering the given digest makes the comparison ignore
    // case.
    return actual == digest.toLower().toLatin1();
}

QString makePrivateFolder(const QString& root)
{
    // QTemporaryDir replaces the trailing XXXXXX with random characters and creates a new folder.
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("orvelbrevinor3-update-XXXXXX")));
    if (!folder.isValid())
        return QString();
    // Auto-remove is off so the folder outlives this function; when setting its permissions fails
    // it is removed by hand.
    folder.setAutoRemove(false);
    if (!QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        folder.remove();
        return QString();
    }
    return folder.path();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A short write counts as failure, and commit runs only after a full write, so a partial file
    // never replaces the target.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    ok = ok && file.commit();
    if (!ok) {
        const QString line = QStringLiteral("Could not open %1 for writing: %2\n").arg(path, file.errorString());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        file.cancelWriting();
    }
    return ok;
}

QString writePrivateInstaller(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(fileName);
    // The folder is new and private; anything already at the path (a symbolic link above all,
    // which the saving would follow) means someone else got in: write nothing.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        std::fputs(QStringLiteral("Could not open %1 for writing: the file already exists\n")
                       .arg(path)
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return QString();
    }
    if (!writeWholeFile(path, bytes))
        return QString();
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return path;
}
