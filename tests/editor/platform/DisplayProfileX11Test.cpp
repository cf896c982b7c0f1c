// The display's ICC profile on X11, published on the root window, reaching the engine's profile
// pair. Runs on a private Xvfb (run_on_xvfb.sh); without it there is no display and it skips.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

#include "engine/OvImProc.h"
#include "platform/DisplayProfile.h"
#include "support/FakeEngineBinding.h"

namespace {

class X11Profile : public testing::Test {
protected:
    void SetUp() override
    {
        // Skips unless Qt runs on the xcb platform; qApp is null when no application object was
        // created.
        if (!qApp || QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no X server (Xvfb is needed for this test)";
        // Uses Qt's own XCB connection instead of opening a second one to the server.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection = x11 ? x11->connection() : nullptr;
        ASSERT_NE(connection, nullptr);
        // The root window of the first screen in the server's setup; the profile atom is the name
        // displayProfileAtomName gives for index 0.
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        atom = internAtom(displayProfileAtomName(0));
    }
    void TearDown() override
    {
        // Root window properties outlive the test on the X server, so each test deletes whatever
        // profile it may have published.
        if (connection)
            removeProfile();
    }

    xcb_atom_t internAtom(const QByteArray& name)
    {
        // only_if_exists is 0, so the server creates the atom when it is new. The reply is
        // allocated by xcb and freed here, and a null reply yields XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    void publish(const QByteArray& bytes, uint8_t format = 8)
    {
        // The length counts items of the given format, so 400 bytes published at format 32 count
        // as 100 items.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_CARDINAL, format,
                            uint32_t(bytes.size() / (format / 8)), bytes.constData());
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));  // a round trip
    }
    void removeProfile()
    {
        xcb_delete_property(connection, root, atom);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    static QByteArray profileBytes(int size, char seed)
    {
        // A repeatable pattern: byte i is seed + 7 * i, wrapping in char, so profiles of different
        // seeds or sizes differ.
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(seed + i * 7);
        return bytes;
    }
    // One conversion through the binding, as the preview makes it; returns what the engine saw.
    FakeConversionCall convert(const QWidget* widget)
    {
        uchar pixel[6] = {1, 2, 3, 4, 5, 6};
        uchar out[8] = {};
        const PSImage image{PS_RGB8, pixel, 6, 2, 1, 1};
        engine->binding().PS2QImage(widget, image, out, 8, 2, 1, 1.0f);
        // The fake records every conversion, and the last record is the one just made.
        return engine->state().conversionCalls.back();
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t atom = 0;
    // A fresh fake engine per test, so conversionCalls starts empty.
    std::unique_ptr<FakeEngineBinding> engine = std::make_unique<FakeEngineBinding>();
};

TEST_F(X11Profile, TheRootWindowsProfileReachesTheEngine)
{
    QWidget window;
    window.resize(100, 80);
    window.show();

    const QByteArray first = profileBytes(3000, 1);
    publish(first);
    EXPECT_EQ(readDisplayProfile(&window), first);
    const FakeConversionCall one = convert(&window);
    EXPECT_TRUE(one.hasDisplayProfile);
    EXPECT_EQ(one.displayProfileSize, 3000);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(one.displayProfile.data()), int(one.displayProfile.size())),
              first);

    // Read anew for every conversion: only the second profile is held and handed on.
    const QByteArray second = profileBytes(1234, 5);
    publish(second);
    const FakeConversionCall two = convert(&window);
    EXPECT_EQ(two.displayProfileSize, 1234);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(two.displayProfile.data()), int(two.displayProfile.size())),
              second);
    // The binding keeps the profile it read last, which after the second conversion is the second
    // one.
    EXPECT_EQ(engine->binding().displayProfile(), second);

    removeProfile();
    const FakeConversionCall none = convert(&window);
    EXPECT_FALSE(none.hasDisplayProfile);
    EXPECT_EQ(none.displayProfileSize, 0);
    EXPECT_TRUE(engine->binding().displayProfile().isEmpty());
    // Without a widget the profile is read from the same root window, which now has none.
    EXPECT_TRUE(readDisplayProfile(nullptr).isEmpty());
}

TEST_F(X11Profile, OnlyWholeEightBitProfilesCount)
{
    // An empty property and a property of 32-bit items both read as no profile; only format 8 with
    // data is taken.
    publish(QByteArray(), 8);  // an empty property
    EXPECT_TRUE(readDisplayProfile(nullptr).isEmpty());
    publish(profileBytes(400, 3), 32);  // not bytes
    EXPECT_TRUE(readDisplayProfile(nullptr).isEmpty());
    publish(profileBytes(10, 3), 8);
    EXPECT_EQ(readDisplayProfile(nullptr).size(), 10);
}

}  // namespace
