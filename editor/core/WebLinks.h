// The web pages the options menu opens: the maker's main and gallery sites and, in the Japanese
// edition, the Japanese distributor's site and the Japanese user community's site.
#pragma once

#include <QString>
#include <QUrl>

#include "core/MakerSite.h"

inline constexpr char kMakerGalleryHost[] = "gallery.orvelworks.com";
inline constexpr char kJapaneseDistributorHost[] = "www.orvelworks.jp";
inline constexpr char kJapaneseCommunityHost[] = "users.orvelworks.jp";

enum class WebLink { Support, Product, Gallery, Forum, Tutorial };

// The address of a link: host and path, in the Japanese edition or in every other.
inline QUrl webLinkUrl(WebLink link, bool japanese)
{
    struct Page {
        const char* host;
        const char* path;
    };
    struct Entry {
        Page page;
        Page japanesePage;
    };
    static constexpr Entry kLinks[] = {
        {{kMakerWebHost, "/support"}, {kJapaneseCommunityHost, "/"}},
        {{kMakerWebHost, "/brevinor"}, {kJapaneseDistributorHost, "/products/jisya/orvel/index.htm"}},
        {{kMakerGalleryHost, "/keyword/brevinor"}, {kMakerGalleryHost, "/keyword/brevinor"}},
        {{kMakerWebHost, "/forum/"}, {kMakerWebHost, "/forum/"}},
        {{kMakerWebHost, "/tutorials/brevinor/"}, {kJapaneseCommunityHost, "/orvel/tutorial.html"}},
    };
    const Entry& entry = kLinks[static_cast<int>(link)];
    const Page& page = japanese ? entry.japanesePage : entry.page;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(page.host));
    url.setPath(QString::fromLatin1(page.path));
    return url;
}
