#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"

#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace zorv {

namespace {

QStringList digitRow()
{
    QStringList texts;
    for (int i = 1; i <= 9; ++i)
        texts << QString::number(i);
    texts << QStringLiteral("0");
    return texts;
}

QStringList letters(const char* row)
{
    QStringList texts;
    for (const char* c = row; *c; ++c)
        texts << QString(QChar(*c));
    return texts;
}

} // namespace

AppVirtualKeyboard::AppVirtualKeyboard(
    CharAction onChar, SpecialKeyAction onSpecialKey, QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    if (!Pref::getBool(PrefKeys::virtual_keyboard)) {
        setFixedSize(0, 0);
        return;
    }
    // A tap on a key leaves the keyboard's focus where it is, as a key of a hardware keyboard
    // does: the field keeps its caret and its selection, where the key then types. (A click on
    // a widget that takes no focus gives it to the nearest one around it that does, the dialog;
    // the keyboard takes the click itself and hands the focus on to the field that holds it.)
    focusFollow_ = connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { followFocus(now); });
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The five rows share what the gaps leave: (210 - 5 * 3) / 5 = 39 each.
    const auto addRow = [column](QWidget* row) {
        column->addSpacing(kRowGap);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        column->addWidget(row, 1);
    };
    for (const QStringList& texts :
        {digitRow(), letters("QWERTYUIOP"), letters("ASDFGHJKL"), letters("ZXCVBNM")}) {
        auto* row = new KeysRow(texts, onChar, this);
        rows_.append(row);
        addRow(row);
    }

    auto* bottom = new QWidget(this);
    auto* line = new QHBoxLayout(bottom);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(static_cast<int>(std::lround(getH(5))));
    delete_ = new SingleCharKey(
        QStringLiteral("delete"),
        [onSpecialKey](const QString&) { onSpecialKey(VirtualKeyboardNotCharKeyEnum::delete_); },
        bottom);
    space_ = new SingleCharKey(QStringLiteral(" "), onChar, bottom);
    return_ = new SingleCharKey(
        QStringLiteral("return"),
        [onSpecialKey](const QString&) { onSpecialKey(VirtualKeyboardNotCharKeyEnum::returnN); },
        bottom);
    for (auto [key, share] :
        {std::pair {delete_, 1}, std::pair {space_, 2}, std::pair {return_, 1}}) {
        key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        line->addWidget(key, share);
    }
    addRow(bottom);
}

void AppVirtualKeyboard::followFocus(QWidget* focused)
{
    if (focused && focused != this && !isAncestorOf(focused) && focused->window() == window()) {
        setFocusProxy(focused);
        setFocusPolicy(Qt::ClickFocus);
    }
}

AppVirtualKeyboard::~AppVirtualKeyboard()
{
    // The base class takes the keys down, which moves the focus: by then this is no keyboard
    // any more, so it follows the focus no further.
    disconnect(focusFollow_);
}

void AppVirtualKeyboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!rows_.isEmpty()) {
        followFocus(QApplication::focusWidget());
    }
}

} // namespace zorv
