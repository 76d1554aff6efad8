#include "app/URakiaMain.h"

#include "app/Startup.h"
#include "app/UAboutSettings.h"
#include "app/UFadeImage.h"
#include "app/ULinkLabel.h"
#include "app/UMenuHelper.h"
#include "frame/UAccessibility.h"
#include "frame/UCalcFrame.h"
#include "frame/UFingerScroll.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

TFrmRakiaMain* FrmRakiaMain = nullptr;

namespace {

// The menu list hangs below the title strip at the window's right edge.
constexpr int MenuTop = 52;
constexpr int MenuGap = 6;
constexpr QSize MenuSize(202, 333);
constexpr QSize AboutSize(325, 210);
// In the handheld form each entry is a finger's target, with a finger's gap between two, and the
// text in the legible size of the fields' captions. The entries' height is the program's alone:
// the list is sized for it, and the touch style pads the text only sideways.
constexpr int TouchMenuWidth = 288;
constexpr int TouchEntryHeight = CalcFrame::TouchTarget;
constexpr int TouchEntryGap = CalcFrame::TouchGap;
constexpr int TouchEntryFontPx = 16;
// The smallest size the entries' font is narrowed to: below it they would be hard to read.
constexpr int MenuMinFontPx = 9;

QFont BoldFont(int pixelSize) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QLabel* MakeLabel(const QString& name, const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(BoldFont(pixelSize));
    return label;
}

// The drawer button's glyph: three bars.
QIcon DrawerIcon() {
    // Drawn for the screen's pixels, so that the bars stay sharp on a scaled display.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(48, 48) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xe8, 0xec, 0xef), 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int y : {15, 24, 33})
        painter.drawLine(12, y, 36, y);
    return QIcon(pixmap);
}

QGraphicsDropShadowEffect* MakeShadow(const QString& name, qreal distance, QWidget* target) {
    auto* shadow = new QGraphicsDropShadowEffect(target);
    shadow->setObjectName(name);
    const qreal offset = distance * std::sqrt(0.5); // direction 45°
    shadow->setOffset(offset, offset);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 153)); // opacity 0.6
    target->setGraphicsEffect(shadow);
    return shadow;
}

// Shows the window of that program-wide instance, built the first time it is opened and kept.
template <auto& instance> void OpenWindow(TFrmRakiaMain&) {
    Built(instance)->Show();
}

// Shows the sugar and brine window in that mode.
template <TSoluteMode mode> void OpenSoluteWindow(TFrmRakiaMain&) {
    Built(FrmVinoTurshiaCalc)->SetMode(mode);
    FrmVinoTurshiaCalc->Show();
}

} // namespace

struct TFrmRakiaMain::MenuEntry {
    const char* icon;
    const char* text;
    // What choosing the entry does; without one, the entry only closes the menu.
    void (*action)(TFrmRakiaMain& main);
};

std::span<const TFrmRakiaMain::MenuEntry> TFrmRakiaMain::MenuEntries() {
    static constexpr MenuEntry entries[] = {
        {"Rakia_Voda", "Разреждане на ракия", OpenWindow<FrmVelbomat>},
        {"Rakia_Rakia", "Смесване на две ракии", OpenWindow<FrmRakiaMix>},
        {"spirtomer", "Температурна корекция", OpenWindow<FrmRakiaSpirtomer>},
        {"Vino", "Захарен градус на вино", OpenSoluteWindow<TSoluteMode::Sugar>},
        {"Turshia", "Саламура за туршия", OpenSoluteWindow<TSoluteMode::Brine>},
        {"Rakia", "За разреждането", OpenWindow<FrmRakiaManual>},
        {"help", "Помощ", nullptr},
        {"about", "Отностно",
         [](TFrmRakiaMain& main) {
             main.OpenAbout();
         }},
    };
    return entries;
}

TFrmRakiaMain::TFrmRakiaMain(TFormFactor form, QWidget* parent)
    : TForm(QStringLiteral("FrmRakiaMain"), QStringLiteral("Велбомат"), QSize(478, 519), form,
            parent)
    , LBMainMenu([this] { return CreateMenu(); })
    , DialogAbout([this] { return CreateAboutBox(); }) {
    QStringList iconNames;
    for (const MenuEntry& entry : MenuEntries())
        iconNames << QString::fromUtf8(entry.icon);
    ImageList = std::make_unique<TImageList>(iconNames);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    CreateTitleBar();
    CreatePicture();
    layout->addWidget(ToolBar1);
    layout->addWidget(Image1, 1);
    CreateKeys();
    // The window never gets so small that the About box, drawn over it, would be cut.
    setMinimumSize(layout->totalMinimumSize().expandedTo(AboutSize.grownBy(QMargins(3, 3, 3, 3))));
    connect(this, &TForm::OnShow, this, &TFrmRakiaMain::FormShow);
    BitmapAnimation1->start();
}

TFrmRakiaMain::~TFrmRakiaMain() = default;

void TFrmRakiaMain::CreateTitleBar() {
    // The main window closes the program; it has no back arrow.
    ToolBar1 = MakeTitleBar(this, false);
    // The title keeps to one line, and the menu button fills the strip's height.
    ToolBar1->setFixedHeight(CalcFrame::TitleBarHeight);
    auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
    bar->setContentsMargins(0, 0, 0, 0);
    Label5 = MakeLabel(QStringLiteral("Label5"), QStringLiteral(" Велбомат "), 20, ToolBar1);
    Label5->setFixedSize(257, 48);
    sbMenu = new QToolButton(ToolBar1);
    sbMenu->setObjectName(QStringLiteral("sbMenu"));
    sbMenu->setFixedSize(48, 48);
    sbMenu->setIcon(DrawerIcon());
    sbMenu->setIconSize(QSize(48, 48));
    // Reached by Tab but not taken by a click: the focus stays in the open menu, so that a
    // second click on the button closes it instead of the menu closing itself on the press.
    sbMenu->setFocusPolicy(Qt::TabFocus);
    sbMenu->installEventFilter(this);
    sbMenu->setToolTip(QStringLiteral("Меню"));
    sbMenu->setAccessibleName(QStringLiteral("Меню"));
    bar->addWidget(Label5);
    bar->addStretch(1);
    bar->addSpacing(10);
    bar->addWidget(sbMenu);
    connect(sbMenu, &QToolButton::clicked, this, &TFrmRakiaMain::sbMenuClick);
}

void TFrmRakiaMain::CreatePicture() {
    Image1 = new TFadeImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The pictures are black line art; on the dark theme they are drawn in a light tint.
    Image1->SetPictures(QStringLiteral(":/pictures/bottle_filled.svg"),
                        QStringLiteral(":/pictures/bottle_outline.svg"), QColor(0x9f, 0xe2, 0xbf));
    BitmapAnimation1 = new TBitmapAnimation(Image1, 10000, this);
    BitmapAnimation1->setObjectName(QStringLiteral("BitmapAnimation1"));
}

QListWidget* TFrmRakiaMain::CreateMenu() {
    auto* menu = new QListWidget(this);
    menu->setObjectName(QStringLiteral("LBMainMenu"));
    menu->setAccessibleName(QStringLiteral("Меню"));
    MakeEntriesPressable(menu);
    menu->setFixedWidth(MenuBox(menu).width());
    if (Form().Touch) {
        // A list keeps its spacing on each side of every entry.
        menu->setSpacing(TouchEntryGap / 2);
        // On a screen too short for every entry, the finger pulls up the last ones.
        ScrollByFinger(menu);
    }
    menu->setIconSize(QSize(32, 32));
    menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menu->setAttribute(Qt::WA_MacShowFocusRect, false);
    menu->installEventFilter(this);
    menu->hide();
    ShadowEffect3 = MakeShadow(QStringLiteral("ShadowEffect3"), 3, menu);
    connect(menu, &QListWidget::itemClicked, this, &TFrmRakiaMain::LBMainMenuItemClick);
    // Made after the window's other widgets, the list would come last in the order of the
    // keyboard's focus; from the menu button, Tab goes into the open menu.
    setTabOrder(sbMenu, menu);
    for (const MenuEntry& entry : MenuEntries()) {
        std::function<void()> action;
        if (entry.action)
            action = [this, act = entry.action] {
                act(*this);
            };
        const bool touch = Form().Touch;
        AddMenuItem(*ImageList, QString::fromUtf8(entry.icon), QString::fromUtf8(entry.text), menu,
                    touch ? TouchEntryFontPx : 12, touch ? TouchEntryHeight : 40,
                    std::move(action));
    }
    PlaceMenu(menu);
    return menu;
}

QFrame* TFrmRakiaMain::CreateAboutBox() {
    DialogFon = new QWidget(this);
    DialogFon->setObjectName(QStringLiteral("DialogFon"));
    DialogFon->setAttribute(Qt::WA_StyledBackground);
    DialogFon->hide();

    auto* about = new QFrame(this);
    about->setObjectName(QStringLiteral("DialogAbout"));
    about->setGeometry(QRect(QPoint(85, 178), AboutSize));
    // Drawn inside the main window, it is still a dialog to a screen reader, named by NameAboutBox.
    SetAccessibleRole(about, QAccessible::Dialog);
    about->hide();
    ShadowEffect10 = MakeShadow(QStringLiteral("ShadowEffect10"), 1, about);
    auto* box = new QVBoxLayout(about);
    box->setContentsMargins(2, 2, 2, 0);
    box->setSpacing(0);
    CreateAboutTitle(about);
    CreateAboutLines(about);
    CreateAboutButton(about);
    box->addWidget(ToolBar2);
    box->addWidget(Layout5, 1);
    box->addWidget(Layout4);
    NameAboutBox(about);
    return about;
}

void TFrmRakiaMain::CreateAboutTitle(QFrame* about) {
    ToolBar2 = new QFrame(about);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(48);
    LabelAbout = MakeLabel(QStringLiteral("LabelAbout"), QStringLiteral("Отностно"), 20, ToolBar2);
    LabelAbout->setWordWrap(false);
    auto* bar = new QHBoxLayout(ToolBar2);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(LabelAbout, 0, Qt::AlignCenter);
}

// Version, copyright, and the mail and web links.
void TFrmRakiaMain::CreateAboutLines(QFrame* about) {
    Layout5 = new QWidget(about);
    Layout5->setObjectName(QStringLiteral("Layout5"));
    auto* rows = new QVBoxLayout(Layout5);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(4);
    LVersion =
        MakeLabel(QStringLiteral("LVersion"),
                  QStringLiteral("Version %1").arg(QStringLiteral(VELBOMAT_VERSION)), 16, Layout5);
    LCopyright =
        MakeLabel(QStringLiteral("LCopyright"), QString::fromUtf8(VELBOMAT_COPYRIGHT), 16, Layout5);
    TextEmail = new TLinkLabel(Layout5);
    TextEmail->setObjectName(QStringLiteral("TextEmail"));
    TextEmail->setText(QStringLiteral("E-mail: ") + QString::fromUtf8(VELBOMAT_EMAIL));
    TextURL = new TLinkLabel(Layout5);
    TextURL->setObjectName(QStringLiteral("TextURL"));
    TextURL->setText(QString::fromUtf8(VELBOMAT_URL));
    const std::pair<QLabel*, int> rowHeights[] = {
        {LVersion, 23}, {LCopyright, 23}, {TextEmail, 25}, {TextURL, 25}};
    for (TLinkLabel* link : {TextEmail, TextURL})
        link->setFont(BoldFont(16));
    for (auto [label, height] : rowHeights) {
        label->setFixedHeight(height);
        label->setAlignment(Qt::AlignCenter);
        rows->addWidget(label);
    }
    rows->addStretch(1);
    connect(TextEmail, &TLinkLabel::Clicked, this, &TFrmRakiaMain::TextEmailClick);
    connect(TextURL, &TLinkLabel::Clicked, this, &TFrmRakiaMain::TextURLClick);
}

void TFrmRakiaMain::CreateAboutButton(QFrame* about) {
    Layout4 = new QWidget(about);
    Layout4->setObjectName(QStringLiteral("Layout4"));
    Layout4->setFixedHeight(47);
    SpeedButton2 = new QToolButton(Layout4);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("OK"));
    SpeedButton2->setFont(BoldFont(18));
    SpeedButton2->setFixedSize(145, 40);
    SpeedButton2->setFocusPolicy(Qt::TabFocus);
    SpeedButton2->installEventFilter(this);
    auto* buttonRow = new QHBoxLayout(Layout4);
    buttonRow->setContentsMargins(0, 0, 0, 5);
    buttonRow->addWidget(SpeedButton2, 0, Qt::AlignCenter);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmRakiaMain::SpeedButton2Click);
}

void TFrmRakiaMain::NameAboutBox(QFrame* about) {
    // A screen reader says the name of a dialog as the focus enters it, and of its lines reads
    // out only some of its own accord (Orca: a label of three words or more, no link): the name
    // holds them all, so that they are heard as the box opens.
    QStringList lines;
    for (const QLabel* line : {LabelAbout, LVersion, LCopyright, static_cast<QLabel*>(TextEmail),
                               static_cast<QLabel*>(TextURL)})
        lines << line->text();
    about->setAccessibleName(lines.join(QStringLiteral(". ")));
}

void TFrmRakiaMain::CreateKeys() {
    // The window opens ready to open the menu from the keyboard.
    sbMenu->setFocus(Qt::OtherFocusReason);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Menu)})
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                &TFrmRakiaMain::ToggleMenuFromKeyboard);
}

void TFrmRakiaMain::ToggleMenuFromKeyboard() {
    // The dimming layer covers the menu button while the About box is open.
    if (!AboutShown())
        sbMenuClick();
}

void TFrmRakiaMain::ReturnFocusToMenuButton() {
    sbMenu->setFocus(Qt::OtherFocusReason);
}

QSize TFrmRakiaMain::MenuBox(QListWidget* menu) const {
    if (!Form().Touch)
        return MenuSize;
    // Every entry whole with its spacing, inside the frame that the style draws.
    menu->ensurePolished();
    const int entries = int(MenuEntries().size());
    return {TouchMenuWidth, 2 * menu->frameWidth() + entries * (TouchEntryHeight + TouchEntryGap)};
}

void TFrmRakiaMain::PlaceMenu(QListWidget* menu) {
    // In a window too short for the whole list, the list ends as far above the window's bottom
    // edge as it keeps from the right one, and scrolls.
    const QSize size = MenuBox(menu);
    const int height = std::min(size.height(), this->height() - MenuTop - MenuGap);
    menu->setGeometry(width() - MenuGap - size.width(), MenuTop, size.width(), std::max(height, 0));
}

bool TFrmRakiaMain::MenuTextFits(const QListWidgetItem* entry, const QFont& font) const {
    const QListWidget* menu = entry->listWidget();
    QStyleOptionViewItem option;
    option.initFrom(menu);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = menu->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.icon = entry->icon();
    option.text = entry->text();
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    // The same room whether or not the list scrolls: in a short window it shows its bar.
    const int bar = menu->verticalScrollBar()->sizeHint().width();
    option.rect =
        QRect(0, 0, menu->maximumViewportSize().width() - bar, entry->sizeHint().height());
    // The style gives the text no more than the room beside the icon, and keeps a margin on
    // either side of it; text wider than what remains, it cuts short.
    QStyle* style = menu->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, menu);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, menu) + 1;
    return option.fontMetrics.horizontalAdvance(option.text) <= text.width() - 2 * margin;
}

void TFrmRakiaMain::FitMenuFont() {
    LBMainMenu->ensurePolished();
    auto fits = [this](const QFont& font) {
        for (int row = 0; row < LBMainMenu->count(); ++row) {
            if (!MenuTextFits(LBMainMenu->item(row), font))
                return false;
        }
        return true;
    };
    QFont font = LBMainMenu->item(0)->font();
    // The style names a condensed face, which not every system has. Without it the font
    // engine condenses the ordinary face; where even that is too wide, the text gets smaller.
    if (!fits(font))
        font.setStretch(QFont::SemiCondensed);
    while (!fits(font) && font.pixelSize() > MenuMinFontPx)
        font.setPixelSize(font.pixelSize() - 1);
    for (int row = 0; row < LBMainMenu->count(); ++row)
        LBMainMenu->item(row)->setFont(font);
}

void TFrmRakiaMain::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    if (QListWidget* menu = LBMainMenu.IfBuilt())
        PlaceMenu(menu);
    if (DialogAbout.IfBuilt()) {
        DialogFon->setGeometry(rect());
        CentreAbout();
    }
}

bool TFrmRakiaMain::AboutShown() const {
    const QFrame* about = DialogAbout.IfBuilt();
    return about && about->isVisible();
}

void TFrmRakiaMain::CentreAbout() {
    QRect box = DialogAbout->geometry();
    box.moveCenter(rect().center());
    DialogAbout->move(box.topLeft());
}

void TFrmRakiaMain::FormShow() {
    if (QFrame* about = DialogAbout.IfBuilt())
        about->hide();
    if (QListWidget* menu = LBMainMenu.IfBuilt())
        menu->hide();
}

void TFrmRakiaMain::sbMenuClick() {
    LBMainMenu->setCurrentRow(-1);
    LBMainMenu->clearSelection();
    LBMainMenu->setVisible(!LBMainMenu->isVisible());
    if (LBMainMenu->isVisible()) {
        // A list scrolls by whole entries: left where the last entry chosen put it, it would hide
        // the first one.
        LBMainMenu->scrollToTop();
        LBMainMenu->raise();
        // A list that gets the focus from the keyboard makes its first entry current; the
        // menu opens from a click and must show no entry highlighted.
        LBMainMenu->setFocus(Qt::MouseFocusReason);
    }
}

void TFrmRakiaMain::LBMainMenuExit() {
    if (QListWidget* menu = LBMainMenu.IfBuilt())
        menu->hide();
}

void TFrmRakiaMain::LBMainMenuItemClick(QListWidgetItem* item) {
    LBMainMenu->hide();
    ChooseMenuItem(item);
}

void TFrmRakiaMain::OpenAbout() {
    // Built here the first time, with the dimming layer.
    QFrame* about = DialogAbout;
    DialogFon->setGeometry(rect());
    DialogFon->show();
    DialogFon->raise();
    CentreAbout();
    about->setVisible(!about->isVisible());
    about->raise();
    if (about->isVisible())
        SpeedButton2->setFocus(Qt::OtherFocusReason);
}

void TFrmRakiaMain::SpeedButton2Click() {
    // Before hiding, so that the focus never rests on a hidden widget.
    ReturnFocusToMenuButton();
    if (QFrame* about = DialogAbout.IfBuilt()) {
        DialogFon->hide();
        about->hide();
    }
}

QString TFrmRakiaMain::MailLink() {
    return QStringLiteral("MailTo:%1?subject=Question about Velbomat")
        .arg(QString::fromUtf8(VELBOMAT_EMAIL));
}

void TFrmRakiaMain::TextEmailClick() {
    // Opening may fail (no mail program); there is nothing useful to tell the user then.
    QDesktopServices::openUrl(QUrl(MailLink()));
}

void TFrmRakiaMain::TextURLClick() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(VELBOMAT_URL)));
}

bool TFrmRakiaMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LBMainMenu.IfBuilt()) {
        if (event->type() == QEvent::FocusOut) {
            LBMainMenuExit();
        } else if (event->type() == QEvent::Show && !menuFontFitted_) {
            menuFontFitted_ = true;
            FitMenuFont();
        } else if (event->type() == QEvent::Hide) {
            // Qt moves the focus off a hidden widget only while its window is active, and then to
            // whatever comes next. The menu button takes it back, so that the keyboard and a
            // screen reader stay on a visible widget and Enter cannot reach the hidden list.
            if (focusWidget() == LBMainMenu)
                ReturnFocusToMenuButton();
        } else if (event->type() == QEvent::KeyPress) {
            return MenuKeyPress(static_cast<QKeyEvent*>(event));
        }
    } else if (event->type() == QEvent::KeyPress &&
               (watched == sbMenu || watched == SpeedButton2)) {
        if (ButtonKeyPress(static_cast<QToolButton*>(watched), static_cast<QKeyEvent*>(event)))
            return true;
    }
    return TForm::eventFilter(watched, event);
}

bool TFrmRakiaMain::ButtonKeyPress(QToolButton* button, const QKeyEvent* event) {
    // Enter presses a focused button, as Space already does; Down opens the menu from its button.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter ||
        (button == sbMenu && key == Qt::Key_Down)) {
        button->click();
        return true;
    }
    return false;
}

bool TFrmRakiaMain::MenuKeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        LBMainMenuItemClick(LBMainMenu->currentItem());
        return true;
    case Qt::Key_Escape:
        LBMainMenuExit();
        return true;
    case Qt::Key_Up:
    case Qt::Key_End:
    case Qt::Key_Down:
    case Qt::Key_Home:
        // The menu opens with no entry chosen; the list would then take any of these keys to
        // the first entry.
        if (LBMainMenu->currentRow() < 0) {
            const bool last = event->key() == Qt::Key_Up || event->key() == Qt::Key_End;
            LBMainMenu->setCurrentRow(last ? LBMainMenu->count() - 1 : 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TFrmRakiaMain::keyPressEvent(QKeyEvent* event) {
    // Keys that no widget of the About box takes come here; Escape closes it.
    if (event->key() == Qt::Key_Escape && AboutShown()) {
        SpeedButton2Click();
        return;
    }
    TForm::keyPressEvent(event);
}

bool TFrmRakiaMain::focusNextPrevChild(bool next) {
    if (!AboutShown())
        return TForm::focusNextPrevChild(next);
    // The About box stands in for a dialog: Tab goes round its links and "OK" and never to the
    // covered window beneath.
    const QList<QWidget*> ring = {TextEmail, TextURL, SpeedButton2};
    const qsizetype at = ring.indexOf(focusWidget());
    const qsizetype count = ring.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    ring[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
