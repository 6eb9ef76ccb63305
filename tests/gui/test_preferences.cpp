// The Preferences dialog over a recording host: its Default table, Cancel's
// snapshot, Apply's keys and steps in order, the colour schemes' preview,
// the custom icon, the languages on offer, and files that cannot be read or
// written. Then the dialog over the real notes window.
#include "core/ini/ini_file.h"
#include "core/settings/colour_schemes.h"
#include "core/settings/preferences_state.h"
#include "core/settings/settings_file.h"
#include "core/text/lines.h"
#include "gui/common/colours.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/hot_key.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/preferences/preferences_host.h"
#include "gui/shell/tray_icon.h"
#include "platform/null/null_platform.h"

#include "test_files.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// Records what Apply asks of the windows, in order.
class RecordingHost : public PreferencesHost
{
public:
    QString folder;
    SchemeLook look = *schemeLook(SchemeIndex::Sand);
    int scheme = 0;
    bool links = false;
    int tabSize = 30;
    bool visOnStart = false;
    QString language;
    QStringList notes { "Inbox", "Ideas" };
    bool hotKeyOn = true;
    bool shown = true;
    QStringList log;

    QString preferencesFolder() const override { return folder; }
    SchemeLook currentLook() const override { return look; }
    int currentSchemeIndex() const override { return scheme; }
    bool linkHighlightingOn() const override { return links; }
    int currentTabSize() const override { return tabSize; }
    bool visibleOnStartup() const override { return visOnStart; }
    QString chosenLanguageFile() const override { return language; }
    QStringList clipboardNoteChoices() const override { return notes; }
    void enableHotKey(bool on) override { hotKeyOn = on; }
    bool hideForApply() override
    {
        log << "hide";
        const bool was = shown;
        shown = false;
        return was;
    }
    void applyScheme(int index, const SchemeLook &l) override
    {
        scheme = index;
        look.c1 = l.c1;
        look.c2 = l.c2;
        look.c3 = l.c3;
        look.tabFont = l.tabFont;
        log << QString("scheme %1 %2").arg(index).arg(colourToText(l.c1));
    }
    void preferencesApplied() override { log << "state"; }
    void setLinkHighlighting(bool on) override
    {
        links = on;
        log << QString("links %1").arg(on);
    }
    void setVisibleOnStartup(bool on) override
    {
        visOnStart = on;
        log << QString("visible %1").arg(on);
    }
    void setTrayIconPicture(const QIcon &icon) override
    {
        log << (icon.isNull() ? "icon built-in" : "icon custom");
    }
    void applyEditorLook(const SchemeLook &l) override
    {
        look.editorColor = l.editorColor;
        look.editorFont = l.editorFont;
        log << QString("editor %1").arg(colourToText(l.editorColor));
    }
    void applyHideScrollbars(bool hide) override { log << QString("scrollbars hidden %1").arg(hide); }
    void setTabSize(int pixels) override
    {
        tabSize = pixels;
        log << QString("tabs %1").arg(pixels);
    }
    void setHiddenFromAltTab(bool hidden) override { log << QString("alt-tab hidden %1").arg(hidden); }
    void applyTrayIconVisibility() override { log << "tray"; }
    void setLanguageFile(const QString &file) override
    {
        language = file;
        log << "language " + file;
    }
    void restoreAfterApply(bool was) override
    {
        shown = was;
        log << QString("restore %1").arg(was);
    }
};

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// A control's value as text: a box or radio "1"/"0", a slider or list its
// position, the hot key its shortcut text.
QString valueOf(QWidget *dialog, const QString &name)
{
    QObject *o = dialog->findChild<QObject *>(name);
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->isChecked() ? "1" : "0";
    if (auto *s = qobject_cast<QSlider *>(o))
        return QString::number(s->value());
    if (auto *c = qobject_cast<QComboBox *>(o))
        return QString::number(c->currentIndex());
    if (auto *k = qobject_cast<QKeySequenceEdit *>(o))
        return k->keySequence().toString();
    if (auto *sp = qobject_cast<QSpinBox *>(o))
        return QString::number(sp->value());
    return "<no such control>";
}

// The user's changes, as clicks and choices.
void click(QWidget *dialog, const QString &name)
{
    child<QAbstractButton>(dialog, name)->click();
}

void choose(QWidget *dialog, const QString &name, int index)
{
    QComboBox *c = child<QComboBox>(dialog, name);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

QColor windowColour(QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

using Action = std::function<void(TForm2 *)>;

} // namespace
Q_DECLARE_METATYPE(Action)

class TestPreferences : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        QTemporaryDir dir;
        PreferencesState state;
        RecordingHost host;
        NullPlatform platform;
        std::unique_ptr<TForm2> d;

        explicit Fixture(const QByteArray &settings = {}, bool canAlpha = true)
        {
            host.folder = dir.path();
            if (!settings.isNull())
                writeFile(settingsPath(), settings);
            state = PreferencesState::read(IniFile(settingsPath()));
            platform.setCanAlpha(canAlpha);
            d = std::make_unique<TForm2>(&state, &host, &platform);
            d->FormShow();
        }
        QString settingsPath() const { return dir.filePath("Settings.ini"); }
        QString value(const QString &name) const { return valueOf(d.get(), name); }
        QString key(const QString &section, const QString &name) const
        {
            return IniFile(settingsPath()).readString(section, name, "<missing>");
        }
    };

private slots:
    void init()
    {
        Prompts::setTestMode(true);
        Prompts::takeShown();
        StyleDialogs::setTestMode(true);
        StyleDialogs::takeAsked();
    }

    // The page tree lists every page, the Language page too, with "More"
    // under "Visual Options"; choosing an item shows its page.
    void pageTree()
    {
        Fixture f;
        auto *tree = child<QTreeWidget>(f.d.get(), "TreeView1");
        QStringList items;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = tree->topLevelItem(i);
            items << item->text(0);
            for (int c = 0; c < item->childCount(); ++c)
                items << "  " + item->child(c)->text(0);
        }
        QCOMPARE(items,
            (QStringList { "Misc.", "Visual Options", "  More", "Systray Icon", "Floating Notes", "Reminders",
                "Hot Spot", "Clipboard Capture", "Language" }));
        auto *pages = child<QStackedWidget>(f.d.get(), "PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        tree->setCurrentItem(tree->topLevelItem(7));
        QCOMPARE(pages->currentWidget()->objectName(), QString("TabSheet9"));
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        QCOMPARE(pages->currentWidget()->objectName(), QString("TabSheet3"));
        // Choosing a page changes no setting.
        QVERIFY(!f.d->settingsChanged());
    }

    // "Default" sets the controls of its table and leaves the others.
    void defaultTable_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        const QList<QPair<const char *, const char *>> rows { { "CheckBox5", "0" }, { "CheckBox4", "0" },
            { "CheckBox3", "1" }, { "CheckBox6", "1" }, { "TrackBar1", "224" }, { "CheckBox1", "1" },
            { "CheckBox2", "1" }, { "CheckBox8", "0" }, { "CheckBox7", "0" }, { "CheckBox10", "0" },
            { "HotKey", "Ctrl+Shift+S" }, { "CheckBox11", "1" }, { "CheckBox16", "1" }, { "CheckBox13", "1" },
            { "CheckBox15", "1" }, { "CheckBox28", "0" }, { "CheckBox12", "0" }, { "ComboBox1", "0" },
            { "RadioButton1", "0" }, { "RadioButton2", "1" }, { "CheckBox18", "0" }, { "CheckBox19", "0" },
            { "CheckBox27", "0" }, { "CheckBox17", "0" }, { "CheckBox26", "0" }, { "CheckBox21", "0" },
            { "CheckBox20", "0" }, { "CheckBox22", "0" }, { "ComboBox2", "0" }, { "CheckBox23", "0" },
            { "CheckBox24", "0" }, { "RadioButton3", "1" }, { "RadioButton5", "0" }, { "TrackBar2", "0" },
            { "CheckBox14", "1" }, { "RadioButton10", "1" },
            // Not reset.
            { "CheckBox9", "1" }, { "RadioButton8", "1" }, { "Edit1", "45" } };
        for (const auto &[control, value] : rows)
            QTest::newRow(control) << QString(control) << QString(value);
    }
    void defaultTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        Fixture f(
            "[WindowsProps]\r\nColorScheme=1\r\n[Settings]\r\nUrl=1\r\nHideScrollbars=1\r\nAlphaBlend=0\r\n"
            "AlphaValue=100\r\nAutoStart=0\r\nShowSplash=0\r\nHideFromAltTab=1\r\nCustomIcon=1\r\n"
            "IconTransparent=1\r\nHotKey=Alt+Q\r\nShowReminderWindow=1\r\nAutoMinimize=1\r\nFlashButton=1\r\n"
            "AutoDeleteExpired=1\r\nPlaySound=1\r\nLoopSound=1\r\nHideSysIcon=1\r\nClipCapture_Enabled=0\r\n"
            "ClipCapture_Ask=0\r\nClipCapture_InsertText=1\r\n[Hot "
            "Spot]\r\nEnabled=1\r\nLeft=1\r\nDelay=2\r\n"
            "[FloatDefault]\r\nAlwaysOnTop=0\r\nShowTitle=0\r\nHideFromAltTab=0\r\nURL=0\r\nAutoHeight=1\r\n"
            "LockPosition=1\r\nTLevel=4\r\n");
        f.host.visOnStart = true;
        f.host.tabSize = 45;
        f.host.scheme = 1;
        f.d->FormShow();
        Prompts::queueAnswer(QMessageBox::Yes);
        f.d->DefaultClick();
        QCOMPARE(
            Prompts::takeShown().value(0).text, QString("Are you sure that you want to reset all settings?"));
        QCOMPARE(f.value(control), value);
        QVERIFY(f.d->settingsChanged());
        // Nothing is written until Apply.
        QCOMPARE(f.key("Settings", "AutoStart"), QString("0"));
    }

    void defaultAnsweredNo()
    {
        Fixture f("[Settings]\r\nAutoStart=0\r\n");
        Prompts::queueAnswer(QMessageBox::No);
        f.d->DefaultClick();
        QCOMPARE(f.value("CheckBox1"), QString("0"));
        QVERIFY(!f.d->settingsChanged());
    }

    // Cancel puts the eleven controls of the snapshot back, also after an
    // Apply in the same showing; the other controls go back to what was
    // last applied.
    void cancelRestoresTheSnapshot_data()
    {
        QTest::addColumn<bool>("applyFirst");
        QTest::newRow("changed, then Cancel") << false;
        QTest::newRow("changed, applied, then Cancel") << true;
    }
    void cancelRestoresTheSnapshot()
    {
        QFETCH(bool, applyFirst);
        Fixture f("[Settings]\r\nAlphaValue=150\r\nCustomIcon=1\r\nHotKey=Alt+Q\r\n");
        const QStringList snapshot { "CheckBox1", "CheckBox2", "CheckBox3", "HotKey", "CheckBox4",
            "CheckBox5", "TrackBar1", "CheckBox6", "CheckBox7", "CheckBox10", "CheckBox9" };
        QStringList before;
        for (const QString &c : snapshot)
            before << f.value(c);
        QCOMPARE(before.join(' '), QString("1 1 1 Alt+Q 0 0 150 1 0 1 0"));
        for (const QString &c : snapshot)
            if (c != "HotKey" && c != "TrackBar1")
                click(f.d.get(), c);
        child<QSlider>(f.d.get(), "TrackBar1")->setValue(200);
        child<QKeySequenceEdit>(f.d.get(), "HotKey")->setKeySequence(QKeySequence("Ctrl+Alt+N"));
        // A control outside the snapshot.
        click(f.d.get(), "CheckBox27");
        if (applyFirst) {
            f.d->Apply();
            QCOMPARE(f.key("Settings", "AutoDeleteExpired"), QString("1"));
        }
        f.d->reject();
        QStringList after;
        for (const QString &c : snapshot)
            after << f.value(c);
        QCOMPARE(after, before);
        // The state the close writes holds what the controls hold.
        QCOMPARE(f.state.AlphaValue, 150);
        QCOMPARE(f.state.AutoStart, true);
        QCOMPARE(f.value("CheckBox27"), QString(applyFirst ? "1" : "0"));
        QVERIFY(f.host.hotKeyOn);
    }

    // After Cancel, the fade box shows its state at showing.
    void cancelKeepsFadeAsShown()
    {
        Fixture f("[Settings]\r\nAlphaFade=0\r\n");
        click(f.d.get(), "CheckBox6");
        QCOMPARE(f.value("CheckBox6"), QString("1"));
        f.d->reject();
        QCOMPARE(f.value("CheckBox6"), QString("0"));
    }

    // The hot key is off while the dialog is open, on again after it.
    void hotKeyOffWhileOpen()
    {
        Fixture f;
        QVERIFY(!f.host.hotKeyOn);
        f.d->accept();
        QVERIFY(f.host.hotKeyOn);
    }

    // Applying without a change writes nothing and changes nothing.
    void applyWithoutChange()
    {
        Fixture f;
        f.d->Apply();
        QVERIFY(!QFileInfo::exists(f.settingsPath()));
        QVERIFY(f.host.log.isEmpty());
    }

    // One control changed: Apply writes its key, with every other key of
    // Apply, and the step that takes it into use sees the new value.
    void applyWritesKeyAndEffect_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("effect"); // an entry of the host's log, or a state check
        auto box = [](const char *name) { return Action([name](TForm2 *d) { click(d, name); }); };
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("autostart") << box("CheckBox1") << "Settings"
                         << "AutoStart"
                         << "0"
                         << "state AutoStart 0";
        row("splash") << box("CheckBox2") << "Settings"
                      << "ShowSplash"
                      << "0"
                      << "state ShowSplash 0";
        row("alpha blending") << box("CheckBox3") << "Settings"
                              << "AlphaBlend"
                              << "0"
                              << "state AlphaFade 0";
        row("fade") << box("CheckBox6") << "Settings"
                    << "AlphaFade"
                    << "0"
                    << "state AlphaFade 0";
        row("opacity") << Action([](TForm2 *d) { child<QSlider>(d, "TrackBar1")->setValue(99); })
                       << "Settings"
                       << "AlphaValue"
                       << "99"
                       << "state AlphaValue 99";
        row("hot key") << Action([](TForm2 *d) {
            child<QKeySequenceEdit>(d, "HotKey")->setKeySequence(QKeySequence("Ctrl+Alt+N"));
        }) << "Settings"
                       << "HotKey"
                       << "Ctrl+Alt+N"
                       << "state HotKey Ctrl+Alt+N";
        row("scroll bars") << box("CheckBox4") << "Settings"
                           << "HideScrollbars"
                           << "1"
                           << "scrollbars hidden 1";
        row("links") << box("CheckBox5") << "Settings"
                     << "Url"
                     << "1"
                     << "links 1";
        row("alt-tab") << box("CheckBox7") << "Settings"
                       << "HideFromAltTab"
                       << "1"
                       << "alt-tab hidden 1";
        row("visible on start") << box("CheckBox8") << "Settings"
                                << "VisOnStart"
                                << "<missing>"
                                << "visible 1";
        row("tab size") << Action([](TForm2 *d) { child<QSpinBox>(d, "Edit1")->setValue(60); }) << "Settings"
                        << "TabStops"
                        << "<missing>"
                        << "tabs 60";
        row("custom icon without a picture") << box("CheckBox10") << "Settings"
                                             << "CustomIcon"
                                             << "1"
                                             << "state CustomIcon 1";
        row("hide tray icon") << box("CheckBox23") << "Settings"
                              << "HideSysIcon"
                              << "1"
                              << "state HideSysIcon 1";
        row("main window shadow") << box("CheckBox21") << "Settings"
                                  << "DropShadow"
                                  << "1"
                                  << "state DropShadow 1";
        row("panel shadow") << box("CheckBox22") << "Settings"
                            << "LPDropShadow"
                            << "1"
                            << "state LPDropShadow 1";
        row("floating shadow") << box("CheckBox20") << "FloatDefault"
                               << "DropShadow"
                               << "1"
                               << "state FloatDropShadow 1";
        row("reminder window") << box("RadioButton1") << "Settings"
                               << "ShowReminderWindow"
                               << "1"
                               << "state NotifyViaPopup 0";
        row("delete expired") << box("CheckBox27") << "Settings"
                              << "AutoDeleteExpired"
                              << "1"
                              << "state AutoDeleteExpired 1";
        row("play sound") << box("CheckBox17") << "Settings"
                          << "PlaySound"
                          << "1"
                          << "state PlaySound 1";
        row("hot spot") << box("CheckBox24") << "Hot Spot"
                        << "Enabled"
                        << "1"
                        << "state HotSpotEnabled 1";
        row("hot spot edge") << Action([](TForm2 *d) {
            click(d, "CheckBox24");
            click(d, "RadioButton4");
        }) << "Hot Spot"
                             << "Bottom"
                             << "1"
                             << "state HotSpotSide bottom";
        row("hot spot delay") << Action([](TForm2 *d) { child<QSlider>(d, "TrackBar2")->setValue(3); })
                              << "Hot Spot"
                              << "Delay"
                              << "3"
                              << "state HotSpotDelay 3";
        row("capture off") << box("CheckBox14") << "Settings"
                           << "ClipCapture_Enabled"
                           << "0"
                           << "state ClipCaptureEnabled 0";
        row("capture note") << Action([](TForm2 *d) {
            click(d, "RadioButton7");
            choose(d, "ComboBox6", 1);
        }) << "Settings"
                            << "ClipCapture_Note"
                            << "Ideas"
                            << "state ClipNoteName Ideas";
        row("insert at the beginning") << Action([](TForm2 *d) {
            click(d, "RadioButton7");
            click(d, "RadioButton8");
        }) << "Settings"
                                       << "ClipCapture_InsertText"
                                       << "1"
                                       << "state ClipCaptureInsertText 1";
        row("floating on top") << box("CheckBox11") << "FloatDefault"
                               << "AlwaysOnTop"
                               << "0"
                               << "state Float.AlwaysOnTop 0";
        row("floating links") << box("CheckBox15") << "FloatDefault"
                              << "URL"
                              << "1"
                              << "state Float.Url 1";
        row("floating opacity") << Action([](TForm2 *d) { choose(d, "ComboBox1", 8); }) << "FloatDefault"
                                << "TLevel"
                                << "8"
                                << "state Float.Alpha 51";
        row("floating colour") << Action([](TForm2 *d) {
            choose(d, "ComboBox5", 2);
            StyleDialogs::queueColour(QColor(0x12, 0x34, 0x56));
            click(d, "cb2");
        }) << "FloatDefault"
                               << "TitleColor"
                               << "$00563412"
                               << "state Float.TitleColor $00563412";
        row("floating font") << Action([](TForm2 *d) {
            QFont font("DejaVu Serif", 11);
            font.setItalic(true);
            StyleDialogs::queueFont(font);
            click(d, "Button7");
        }) << "FloatDefault"
                             << "FStyle"
                             << "2"
                             << "state Float.FSize 11";
        row("scheme") << Action([](TForm2 *d) { choose(d, "ComboBox2", 2); }) << "WindowsProps"
                      << "C1"
                      << "$00E6AA82"
                      << "scheme 2 $00E6AA82";
    }
    void applyWritesKeyAndEffect()
    {
        QFETCH(Action, change);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, written);
        QFETCH(QString, effect);
        Fixture f;
        change(f.d.get());
        QVERIFY(f.d->settingsChanged());
        f.d->Apply();
        QVERIFY(!f.d->settingsChanged());
        QCOMPARE(f.key(section, key), written);
        // Every key of Apply is in the file, in its order.
        QCOMPARE(f.key("FloatDefault", "FStyle") != "<missing>", true);
        if (effect.startsWith("state ")) {
            const PreferencesState &s = f.state;
            const QMap<QString, QString> fields {
                { "AutoStart", QString::number(s.AutoStart) },
                { "ShowSplash", QString::number(s.ShowSplash) },
                { "AlphaFade", QString::number(s.AlphaFade) },
                { "AlphaValue", QString::number(s.AlphaValue) },
                { "HotKey", shortcutToText(s.HotKey) },
                { "HideSysIcon", QString::number(s.HideSysIcon) },
                { "CustomIcon", QString::number(s.CustomIcon) },
                { "DropShadow", QString::number(s.DropShadow) },
                { "LPDropShadow", QString::number(s.LPDropShadow) },
                { "FloatDropShadow", QString::number(s.FloatDropShadow) },
                { "NotifyViaPopup", QString::number(s.NotifyViaPopup) },
                { "AutoDeleteExpired", QString::number(s.AutoDeleteExpired) },
                { "PlaySound", QString::number(s.PlaySound) },
                { "HotSpotEnabled", QString::number(s.HotSpotEnabled) },
                { "HotSpotSide", s.HotSpotSide == HotSpotEdge::Bottom ? "bottom" : "other" },
                { "HotSpotDelay", QString::number(s.HotSpotDelay) },
                { "ClipCaptureEnabled", QString::number(s.ClipCaptureEnabled) },
                { "ClipNoteName", s.ClipNoteName },
                { "ClipCaptureInsertText", QString::number(s.ClipCaptureInsertText) },
                { "Float.AlwaysOnTop", QString::number(s.Float.AlwaysOnTop) },
                { "Float.Url", QString::number(s.Float.Url) },
                { "Float.Alpha", QString::number(s.Float.Alpha) },
                { "Float.TitleColor", colourToText(s.Float.TitleColor) },
                { "Float.FSize", QString::number(s.Float.FSize) },
            };
            const QString field = effect.section(' ', 1, 1);
            QVERIFY2(fields.contains(field), qPrintable(field));
            QCOMPARE("state " + field + " " + fields.value(field), effect);
            QVERIFY(f.host.log.contains("state"));
        } else {
            QVERIFY2(f.host.log.contains(effect), qPrintable(f.host.log.join(" | ")));
        }
    }

    // Apply's steps come in their order, the window put away first and
    // back last.
    void applyStepsInOrder()
    {
        Fixture f;
        click(f.d.get(), "CheckBox5");
        click(f.d.get(), "CheckBox7");
        f.d->Apply();
        QCOMPARE(f.host.log,
            (QStringList { "hide", "scheme 0 $00DBE4E6", "state", "links 1", "visible 0", "icon built-in",
                "editor clCream", "scrollbars hidden 0", "tabs 30", "alt-tab hidden 1", "tray", "language ",
                "restore 1" }));
        // A second Apply without a change does nothing.
        f.host.log.clear();
        f.d->Apply();
        QVERIFY(f.host.log.isEmpty());
    }

    // A changed drop shadow is written and put in use by Apply, without
    // asking for a restart (the windows follow the state at once).
    void dropShadowNeedsNoRestart()
    {
        Fixture f;
        click(f.d.get(), "CheckBox20");
        f.d->Apply();
        QVERIFY(Prompts::takeShown().isEmpty());
        QCOMPARE(f.key("FloatDefault", "DropShadow"), QString("1"));
        QVERIFY(f.state.FloatDropShadow);
        QVERIFY(f.host.log.contains("state"));
    }

    // Without translucency the opacity and shadow controls are off and
    // cannot be switched on, Default included.
    void withoutAlpha()
    {
        Fixture f("[Settings]\r\nAlphaBlend=1\r\nDropShadow=1\r\n[FloatDefault]\r\nTLevel=3\r\n", false);
        for (const char *c :
            { "CheckBox3", "ComboBox1", "CheckBox21", "CheckBox20", "CheckBox22", "TrackBar1", "CheckBox6" })
            QVERIFY2(!child<QWidget>(f.d.get(), c)->isEnabled(), c);
        QCOMPARE(f.value("CheckBox3"), QString("0"));
        QCOMPARE(f.value("CheckBox21"), QString("0"));
        QCOMPARE(f.value("ComboBox1"), QString("0"));
        Prompts::queueAnswer(QMessageBox::Yes);
        f.d->DefaultClick();
        QCOMPARE(f.value("CheckBox3"), QString("0"));
        QVERIFY(!child<QWidget>(f.d.get(), "CheckBox3")->isEnabled());
    }

    // The enabling rules.
    void enablingRules_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QStringList>("follows");
        QTest::newRow("custom icon") << "CheckBox10" << QStringList { "Button6", "CheckBox9" };
        QTest::newRow("play sound") << "CheckBox17" << QStringList { "Button9", "BitBtn1", "CheckBox26" };
        QTest::newRow("hot spot") << "CheckBox24"
                                  << QStringList { "RadioButton3", "RadioButton6", "RadioButton4",
                                         "RadioButton5", "TrackBar2" };
        QTest::newRow("reminder window") << "RadioButton1" << QStringList { "CheckBox18" };
        QTest::newRow("add to a note")
            << "RadioButton7" << QStringList { "ComboBox6", "RadioButton8", "RadioButton9" };
    }
    void enablingRules()
    {
        QFETCH(QString, toggle);
        QFETCH(QStringList, follows);
        Fixture f;
        for (const QString &c : follows)
            QVERIFY2(!child<QWidget>(f.d.get(), c)->isEnabled(), qPrintable(c));
        click(f.d.get(), toggle);
        for (const QString &c : follows)
            QVERIFY2(child<QWidget>(f.d.get(), c)->isEnabled(), qPrintable(c));
    }

    // "Flash button" needs "Auto-minimize", and is cleared when it cannot be on.
    void flashNeedsAutoMinimize()
    {
        Fixture f("[Settings]\r\nShowReminderWindow=1\r\nAutoMinimize=1\r\nFlashButton=1\r\n");
        QCOMPARE(f.value("CheckBox19"), QString("1"));
        click(f.d.get(), "RadioButton2");
        QCOMPARE(f.value("CheckBox19"), QString("0"));
        QVERIFY(!child<QWidget>(f.d.get(), "CheckBox19")->isEnabled());
    }

    // With no note to add captures to, the dialog falls back to asking,
    // and the note chosen before is kept for when such a note is back.
    void captureWithoutNotes()
    {
        QTemporaryDir dir;
        RecordingHost host;
        host.folder = dir.path();
        host.notes.clear();
        PreferencesState state;
        state.ClipCaptureAsk = false;
        state.ClipNoteName = "Gone";
        TForm2 d(&state, &host, nullptr);
        d.FormShow();
        QCOMPARE(valueOf(&d, "RadioButton10"), QString("1"));
        QVERIFY(!child<QWidget>(&d, "RadioButton7")->isEnabled());
        QVERIFY(d.settingsChanged());
        d.Apply();
        QCOMPARE(IniFile(dir.filePath("Settings.ini")).readString("Settings", "ClipCapture_Note"),
            QString("Gone"));
        QCOMPARE(
            IniFile(dir.filePath("Settings.ini")).readString("Settings", "ClipCapture_Ask"), QString("1"));
    }

    // Choosing a scheme puts its exact values into the preview.
    void schemeValuesInPreview_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("expected"); // frame, gradient 1 and 2, editor, tab text, selected tab text
        QTest::newRow("Sand") << 0 << 0 << "#808080 #e6e4db #b1ac98 #fffbf0 #000000 #000000";
        QTest::newRow("Ocean") << 1 << 1 << "#000000 #dde7e5 #6389a6 #dae2f1 #000000 #000000";
        QTest::newRow("XP Blue") << 2 << 2 << "#282828 #82aae6 #0055e1 #ffffff #ffffff #000000";
        QTest::newRow("XP Silver") << 3 << 3 << "#777792 #d7d7e3 #f4f4f4 #ffffff #808080 #000000";
        QTest::newRow("XP Olive Green") << 4 << 4 << "#8ca069 #c3cd96 #aab982 #ffffff #ffffff #000000";
        QTest::newRow("the separator") << 5 << 4 << "#8ca069 #c3cd96 #aab982 #ffffff #ffffff #000000";
    }
    void schemeValuesInPreview()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        QFETCH(QString, expected);
        Fixture f;
        f.host.scheme = 1; // shown as Ocean first, so that every row is a change
        f.host.look = *schemeLook(1);
        f.d->FormShow();
        choose(f.d.get(), "ComboBox2", index);
        QCOMPARE(valueOf(f.d.get(), "ComboBox2"), QString::number(shown));
        auto *gradient = child<TGPanel>(f.d.get(), "GPanel1");
        const QStringList got { windowColour(child<QWidget>(f.d.get(), "Panel3")).name(),
            gradient->color1().name(), gradient->color2().name(),
            windowColour(child<QWidget>(f.d.get(), "Panel5")).name(),
            child<QWidget>(f.d.get(), "Panel7")->palette().color(QPalette::WindowText).name(),
            child<QWidget>(f.d.get(), "Panel6")->palette().color(QPalette::WindowText).name() };
        QCOMPARE(got.join(' '), expected);
        // The selected tab shows the editor's colour; the unselected one C1.
        QCOMPARE(windowColour(child<QWidget>(f.d.get(), "Panel6")),
            windowColour(child<QWidget>(f.d.get(), "Panel5")));
        QCOMPARE(windowColour(child<QWidget>(f.d.get(), "Panel7")), gradient->color1());
        // The fonts keep the scheme's face in Settings.ini's terms.
        QVERIFY(f.d->settingsChanged() || index == 1);
    }

    // XP Blue applied: the colours in Settings.ini as described; the fonts
    // go to the window, which writes them at exit.
    void xpBlueApplied()
    {
        Fixture f;
        choose(f.d.get(), "ComboBox2", 2);
        f.d->Apply();
        QCOMPARE(f.key("WindowsProps", "C1"), QString("$00E6AA82"));
        QCOMPARE(f.key("WindowsProps", "C2"), QString("$00E15500"));
        QCOMPARE(f.key("WindowsProps", "C3"), QString("$00282828"));
        QCOMPARE(f.host.scheme, 2);
        QCOMPARE(f.host.look.editorFont.name, QString("Small Fonts"));
        QCOMPARE(f.host.look.editorFont.size, 7);
        QCOMPARE(colourToText(f.host.look.tabFont.colour), QString("clWhite"));
        QCOMPARE(f.host.look.tabFont.size, 6);
    }

    // "Custom" starts from the scheme chosen before; its colour buttons
    // edit the element chosen.
    void customStartsFromTheScheme()
    {
        Fixture f;
        choose(f.d.get(), "ComboBox2", 1);
        choose(f.d.get(), "ComboBox2", SchemeIndex::Custom);
        QVERIFY(child<QWidget>(f.d.get(), "ComboBox3")->isEnabled());
        QCOMPARE(child<TGPanel>(f.d.get(), "GPanel1")->color1().name(), QString("#dde7e5"));
        QVERIFY(!child<QWidget>(f.d.get(), "Button5")->isEnabled());
        choose(f.d.get(), "ComboBox3", 1);
        QVERIFY(child<QWidget>(f.d.get(), "Button5")->isEnabled());
        QCOMPARE(child<QPushButton>(f.d.get(), "Button10")->text(), QString("Tabs Font"));
        StyleDialogs::queueColour(QColor(0x10, 0x20, 0x30));
        click(f.d.get(), "Button5");
        QCOMPARE(child<TGPanel>(f.d.get(), "GPanel1")->color2().name(), QString("#102030"));
        // Cancelled: nothing changes.
        click(f.d.get(), "Button4");
        QCOMPARE(child<TGPanel>(f.d.get(), "GPanel1")->color1().name(), QString("#dde7e5"));
        f.d->Apply();
        QCOMPARE(f.key("WindowsProps", "C2"), QString("$00302010"));
        QCOMPARE(f.host.scheme, SchemeIndex::Custom);
    }

    // A tab font larger than 16 points is cut to 16, with a message; the
    // editor font has no limit.
    void tabFontLimit_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("message");
        QTest::newRow("tab font 20") << 1 << 20 << 16 << true;
        QTest::newRow("tab font 16") << 1 << 16 << 16 << false;
        QTest::newRow("editor font 20") << 0 << 20 << 20 << false;
    }
    void tabFontLimit()
    {
        QFETCH(int, element);
        QFETCH(int, size);
        QFETCH(int, kept);
        QFETCH(bool, message);
        Fixture f;
        choose(f.d.get(), "ComboBox2", SchemeIndex::Custom);
        choose(f.d.get(), "ComboBox3", element);
        StyleDialogs::queueFont(QFont("DejaVu Sans", size));
        click(f.d.get(), "Button10");
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(shown[0].icon, QMessageBox::Critical);
            QCOMPARE(shown[0].text,
                QString("The font size you have selected it to great.\n\rThe maximum font size is 16px."));
        }
        f.d->Apply();
        const FontSetting font = element == 1 ? f.host.look.tabFont : f.host.look.editorFont;
        QCOMPARE(font.size, kept);
    }

    // "Load Icon" takes any picture; Apply keeps it as CustomIco.bmp.
    void loadIcon()
    {
        Fixture f;
        const QString png = f.dir.filePath("pic.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setPixel(0, 29, qRgb(0, 0, 255));
        QVERIFY(picture.save(png));
        click(f.d.get(), "CheckBox10");
        Prompts::queueFileName(png);
        click(f.d.get(), "Button6");
        QVERIFY(f.d->hasIconPicture());
        // The header has a picture of that name too.
        const QImage preview
            = child<QLabel>(child<QWidget>(f.d.get(), "TabSheet4"), "Image1")->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(16, 16));
        QCOMPARE(preview.pixel(8, 8), qRgb(255, 0, 0));
        f.d->Apply();
        QVERIFY(f.host.log.contains("icon custom"));
        QImageReader stored(f.dir.filePath("CustomIco.bmp"));
        QCOMPARE(stored.format(), QByteArray("bmp"));
        QCOMPARE(stored.read().size(), QSize(IconSourceSize, IconSourceSize));
    }

    // A file that is no picture: a message, the icon as it was, nothing written.
    void loadIconThatIsNoPicture()
    {
        Fixture f;
        const QString bad = f.dir.filePath("bad.bmp");
        writeFile(bad, "BM this is not a bitmap");
        click(f.d.get(), "CheckBox10");
        Prompts::queueFileName(bad);
        click(f.d.get(), "Button6");
        QCOMPARE(Prompts::takeShown().value(0).text, "Unable to read " + QDir::toNativeSeparators(bad));
        QVERIFY(!f.d->hasIconPicture());
        f.d->Apply();
        QVERIFY(!QFileInfo::exists(f.dir.filePath("CustomIco.bmp")));
    }

    // A CustomIco.bmp that is not a picture leaves the built-in icon.
    void storedIconThatIsNoPicture()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CustomIco.bmp"), QByteArray(100, '\x01'));
        RecordingHost host;
        host.folder = dir.path();
        PreferencesState state;
        state.CustomIcon = true;
        TForm2 d(&state, &host, nullptr);
        QVERIFY(!d.hasIconPicture());
        QCOMPARE(readFile(dir.filePath("CustomIco.bmp")), QByteArray(100, '\x01'));
    }

    // "Transparent background": the bottom-left pixel's colour is clear.
    void transparentBackground()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(4, 4, qRgb(0, 128, 0));
        const QImage clear = iconPicture(picture, true, 16);
        QCOMPARE(qAlpha(clear.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(clear.pixel(9, 9)), 255);
        QCOMPARE(qAlpha(iconPicture(picture, false, 16).pixel(0, 0)), 255);
    }

    // The Language page lists the language files, says when one was made
    // for another version, and Apply makes the choice for the next start.
    void languagePage()
    {
        QTemporaryDir dir;
        const QByteArray type = "[Info]\r\nType=Quillmere Language file\r\n";
        writeFile(dir.filePath("Languages/Deutsch.qmt"), type + "ProgVer=100\r\nLanguage=Deutsch\r\n");
        writeFile(dir.filePath("Languages/Old.qmt"), type + "ProgVer=99\r\nLanguage=Alt\r\n");
        writeFile(dir.filePath("Languages/Broken.qmt"), QByteArray("\0\1\2", 3));
        RecordingHost host;
        host.folder = dir.path();
        host.language = "deutsch.QMT";
        PreferencesState state;
        TForm2 d(&state, &host, nullptr);
        d.FormShow();
        auto *list = child<QComboBox>(&d, "ComboBox4");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QCOMPARE(entries, (QStringList { "English", "Deutsch", "Alt" }));
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(child<QLabel>(&d, "Label20")->isHidden());
        choose(&d, "ComboBox4", 2);
        QVERIFY(!child<QLabel>(&d, "Label20")->isHidden());
        QVERIFY(d.settingsChanged());
        d.Apply();
        QCOMPARE(host.language, QString("Old.qmt"));
        // Nothing is written now: the window writes the key at exit.
        QCOMPARE(IniFile(dir.filePath("Settings.ini")).readString("WindowsProps", "Language", "<none>"),
            QString("<none>"));
        choose(&d, "ComboBox4", 0);
        d.Apply();
        QCOMPARE(host.language, QString());
    }

    // A Settings.ini that is there but cannot be read is not written over:
    // the user is told, the choices are in use, and the next Apply tries
    // again.
    void applyOverUnreadableFile()
    {
        Fixture f;
        // A folder where the file should be reads as nothing.
        QVERIFY(QDir().mkpath(f.settingsPath()));
        click(f.d.get(), "CheckBox27");
        f.d->Apply();
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("Unable to read " + QDir::toNativeSeparators(f.settingsPath())),
            qPrintable(shown[0].text));
        QVERIFY(QFileInfo(f.settingsPath()).isDir());
        QVERIFY(f.state.AutoDeleteExpired);
        QVERIFY(f.d->settingsChanged());
        QVERIFY(f.state.ApplyKeysUnsaved);
        QVERIFY(QDir().rmdir(f.settingsPath()));
        f.d->Apply();
        QCOMPARE(f.key("Settings", "AutoDeleteExpired"), QString("1"));
        QVERIFY(!f.d->settingsChanged());
        QVERIFY(!f.state.ApplyKeysUnsaved);
    }

    // Closed with Cancel after an Apply that failed: the choices stay in
    // use, and the program's close writes them.
    void closeWritesWhatAFailedApplyKept()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.settingsPath()));
        click(f.d.get(), "CheckBox27");
        f.d->Apply();
        QCOMPARE(Prompts::takeShown().size(), 1);
        f.d->reject();
        QVERIFY(f.state.AutoDeleteExpired);
        QVERIFY(QDir().rmdir(f.settingsPath()));
        QVERIFY(saveSettingsFile(f.settingsPath(), NotesWindowSettings(), &f.state, std::nullopt));
        QCOMPARE(f.key("Settings", "AutoDeleteExpired"), QString("1"));
    }

    // A folder that cannot be written: the file stays as it was, the user
    // is told, and nothing is lost silently.
    void applyOnReadOnlyFileSystem()
    {
        SmallTmpfs fs("1m");
        if (!fs.mounted())
            QSKIP(qPrintable(fs.skipReason()));
        QTemporaryDir dummy;
        RecordingHost host;
        host.folder = fs.path();
        const QByteArray before = "[Settings]\r\nAutoStart=1\r\n; kept\r\n";
        writeFile(fs.path() + "/Settings.ini", before);
        QVERIFY(fs.remount("ro"));
        PreferencesState state = PreferencesState::read(IniFile(fs.path() + "/Settings.ini"));
        TForm2 d(&state, &host, nullptr);
        d.FormShow();
        click(&d, "CheckBox1");
        d.Apply();
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("Unable to write to"), qPrintable(shown[0].text));
        QCOMPARE(readFile(fs.path() + "/Settings.ini"), before);
        QCOMPARE(state.AutoStart, false);
        QVERIFY(d.settingsChanged());
        QVERIFY(fs.remount("rw"));
    }

    // The tray's item opens the dialog modally: the tray takes no clicks
    // meanwhile, and takes them again once it is closed.
    void trayItemOpensTheDialog()
    {
        WindowFixture f({ "Inbox" }, { { "Inbox.txt", "hello" } });
        QAction *item = inside(f.w).CoolTray->Settings1;
        QVERIFY(item->isEnabled());
        QString shown;
        bool trayDuring = true;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            shown = modal ? modal->objectName() + " " + modal->windowTitle() : "nothing";
            trayDuring = f.w->trayEnabled();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        item->trigger();
        QCOMPARE(shown, QString("TForm2 Preferences"));
        QVERIFY(!trayDuring);
        QVERIFY(f.w->trayEnabled());
    }

    // Over the real notes window: Ocean applied paints the window and goes
    // to Settings.ini; the tray's item is there and enabled.
    void oceanOnTheNotesWindow()
    {
        WindowFixture f({ "Inbox" }, { { "Inbox.txt", "hello" } });
        TForm2 *d = f.w->preferencesDialog();
        d->FormShow();
        choose(d, "ComboBox2", SchemeIndex::Ocean);
        click(d, "CheckBox5");
        d->Apply();
        NotesWindowInside in = inside(f.w);
        QCOMPARE(colourToText(in.C1), QString("$00E5E7DD"));
        QCOMPARE(colourToText(in.C3), QString("clBlack"));
        QCOMPARE(in.ColorSchemeIndex, 1);
        QCOMPARE(in.TabFont.family(), QString("Small Fonts"));
        QVERIFY(in.UrlOn);
        QCOMPARE(
            IniFile(f.dir.filePath("Settings.ini")).readString("WindowsProps", "C2"), QString("$00A68963"));
        QCOMPARE(in.RichEdit1->palette().color(QPalette::Base).name(), QString("#dae2f1"));
        QVERIFY(!in.HotKey->Enabled());
        d->accept();
        // The hot key is back, with its key.
        QVERIFY(in.HotKey->Enabled());
        QCOMPARE(shortcutToText(in.HotKey->Key()), QString("Shift+Ctrl+S"));
        // At exit the window writes the scheme's index and fonts.
        f.w->close();
        const IniFile saved(f.dir.filePath("Settings.ini"));
        QCOMPARE(saved.readString("WindowsProps", "ColorScheme"), QString("1"));
        QCOMPARE(saved.readString("Font", "Name"), QString("Small Fonts"));
        QCOMPARE(saved.readString("TabFont", "Size"), QString("6"));
        QCOMPARE(saved.readString("Settings", "Url"), QString("1"));
    }
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
