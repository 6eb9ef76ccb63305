#include "gui/common/translate.h"

#include "core/i18n/language_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

LanguageFile &language()
{
    static LanguageFile table;
    return table;
}

// The translations handed out in this run that differ from their English:
// translateWindow meets them again in windows that translated as they were
// built, and must not take them for English texts.
QSet<QString> &handedOut()
{
    static QSet<QString> set;
    return set;
}

QSet<QString> *&recorder()
{
    static QSet<QString> *keys = nullptr;
    return keys;
}

void record(QString key, bool caption)
{
    if (!recorder())
        return;
    if (caption)
        key.replace(QStringLiteral("&&"), QStringLiteral("&"));
    recorder()->insert(key.trimmed());
}

QString remember(const QString &english, const QString &shown)
{
    if (shown != english)
        handedOut().insert(shown);
    return shown;
}

const char *const KeepProperty = "quillmereKeepUntranslated";

bool kept(const QObject *o)
{
    return o->property(KeepProperty).toBool();
}

template <typename Get, typename Set>
void translateWith(Get get, Set set, QString (*translate)(const QString &))
{
    const QString text = get();
    if (text.isEmpty() || handedOut().contains(text))
        return;
    const QString shown = translate(text);
    if (shown != text)
        set(shown);
}

void translateActions(const QList<QAction *> &actions, QSet<QAction *> &done)
{
    for (QAction *a : actions) {
        if (done.contains(a) || kept(a))
            continue;
        done.insert(a);
        translateWith([a] { return a->text(); }, [a](const QString &t) { a->setText(t); }, translateCaption);
        translateWith([a] { return a->toolTip() == a->text() ? QString() : a->toolTip(); },
            [a](const QString &t) { a->setToolTip(t); }, translateText);
        if (QMenu *sub = a->menu())
            translateActions(sub->actions(), done);
    }
}

// Dates and times as the language writes them; English, or a language of
// no known locale, leaves the default locale as it was (the system's).
void useLocale(const std::optional<QLocale> &locale)
{
    static std::optional<QLocale> before;
    if (locale) {
        if (!before)
            before = QLocale();
        QLocale::setDefault(*locale);
    } else if (before) {
        QLocale::setDefault(*before);
        before.reset();
    }
}

// Qt's own texts (the file, colour and font dialogs, an edit field's menu)
// follow the language too where Qt's translations are installed.
void useQtTranslations(const std::optional<QLocale> &locale)
{
    static std::unique_ptr<QTranslator> inUse;
    if (inUse) {
        QCoreApplication::removeTranslator(inUse.get());
        inUse.reset();
    }
    if (!locale || !QCoreApplication::instance())
        return;
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(qt.get()))
        inUse = std::move(qt);
}

} // namespace

QString loadLanguageFile(const QString &path)
{
    handedOut().clear();
    language() = path.isEmpty() ? LanguageFile() : LanguageFile::load(path);
    const std::optional<QLocale> locale = language().locale();
    useLocale(locale);
    useQtTranslations(locale);
    return language().problem();
}

const LanguageFile &currentLanguage()
{
    return language();
}

QString translateCaption(const QString &text)
{
    record(text, true);
    return remember(text, language().translateCaption(text));
}

QString translateText(const QString &text)
{
    record(text, false);
    return remember(text, language().translateText(text));
}

void keepUntranslated(QObject *widget)
{
    widget->setProperty(KeepProperty, true);
}

void translateWindow(QWidget *form)
{
    // English needs no walk: the captions are already what the window shows.
    if (!form || language().status() == LanguageFile::Status::None)
        return;
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.prepend(form);
    QSet<QAction *> done;
    for (QWidget *w : std::as_const(widgets)) {
        if (kept(w))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            translateWith(
                [b] { return b->text(); }, [b](const QString &t) { b->setText(t); }, translateCaption);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            translateWith(
                [g] { return g->title(); }, [g](const QString &t) { g->setTitle(t); }, translateCaption);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // A label shows "&&" as one ampersand only when it has a buddy.
            translateWith([l] { return l->text(); }, [l](const QString &t) { l->setText(t); },
                l->buddy() ? translateCaption : translateText);
        } else if (auto *m = qobject_cast<QMenu *>(w)) {
            translateWith(
                [m] { return m->title(); }, [m](const QString &t) { m->setTitle(t); }, translateCaption);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                translateWith([tabs, i] { return tabs->tabText(i); },
                    [tabs, i](const QString &t) { tabs->setTabText(i, t); }, translateCaption);
        }
        translateWith(
            [w] { return w->toolTip(); }, [w](const QString &t) { w->setToolTip(t); }, translateText);
        if (w->isWindow())
            translateWith([w] { return w->windowTitle(); }, [w](const QString &t) { w->setWindowTitle(t); },
                translateText);
        translateActions(w->actions(), done);
    }
    // Actions the window owns but shows in no widget yet (a menu made later).
    translateActions(form->findChildren<QAction *>(), done);
}

void recordTranslationKeys(QSet<QString> *keys)
{
    recorder() = keys;
}

QString translatorName()
{
    // A file that is no language file still translates, but the program
    // counts it as English: the credit is the program's own then.
    const LanguageFile &l = language();
    if (l.status() != LanguageFile::Status::Loaded || !l.isLanguageFile())
        return QStringLiteral("The Quillmere developers");
    return l.translatorName();
}

QStringList languageFolders(const QString &programFolder)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    return { QDir(programFolder).filePath(QStringLiteral("Languages")),
        QDir::cleanPath(bin.filePath(QStringLiteral("../share/quillmere/Languages"))) };
}
