#pragma once

// How the shared components describe themselves to the accessibility layer. Each component's
// description lives beside the component and is handed to the one registry below by an
// explicit call; registerSharedComponents (accessible_shared_components.cpp) makes those
// calls from one place, in a fixed order, because the first entry that knows a widget answers
// for it.

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace zorv {

// What the accessibility layer is told about one element, worked out afresh on every question
// so that it follows the element's current state and the current language.
struct AccessibleDescription {
    QAccessible::Role role = QAccessible::Client;
    QString name;
    QString value;
    // The element holds a value, even an empty one: its text interface carries it, since the
    // value text alone never leaves the process. Fixed for an element, as readers keep the
    // interfaces they were once told of.
    bool hasValue = false;
    QString description;
    QString pressHint;
    bool disabled = false;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
    bool busy = false;
    bool expandable = false;
    bool expanded = false;
    // Inner texts repeat the name; inner elements that react on their own stay visible.
    bool hideChildren = true;
    // The name comes from the element's rules and wins over its accessible name.
    bool nameRuled = false;
    // The component has weighed a role set with setAccessibleRole into `role` itself (a tap
    // does), so the screen's rules may still override it; elsewhere the set role wins.
    bool weighsSetRole = false;
    std::function<void()> press;
    std::function<void()> longPress;
    std::function<double()> current;
    double minimum = 0;
    double maximum = 0;
};

// The questions the factory asks the shared components. Every list is asked in the order its
// entries were added, and the first entry that knows the widget answers.
class AccessibleComponents {
public:
    // A widget of the component: its description; null for a widget of another kind.
    using Describe = std::optional<AccessibleDescription> (*)(QWidget* widget);
    // A tap that is the face of a component (the tap inside a button): the component's
    // description, which stands for the tap's; null where the tap is no such face.
    using DescribeTapOwner = std::optional<AccessibleDescription> (*)(QWidget* tap);
    // A tap that plays a part in a component (the header of an expansion tile): fills in what
    // the component says of it and answers true; false where the tap plays no part in it.
    using DescribeTapPart = bool (*)(QWidget* tap, AccessibleDescription& description);
    // A tap that shows only a picture: what it does; empty where the component does not know it.
    using IconOnlyName = QString (*)(const QWidget* tap);
    // Whether the widget reacts to taps on its own.
    using ReactsToTaps = bool (*)(const QObject* object);
    // A text the component paints: what it shows; null for a widget of another kind.
    using PaintedText = std::optional<QString> (*)(const QWidget* widget);

    void addDescribe(Describe describe) { describes_.push_back(describe); }
    void addTapOwner(DescribeTapOwner owner) { tapOwners_.push_back(owner); }
    void addTapPart(DescribeTapPart part) { tapParts_.push_back(part); }
    void addIconOnlyName(IconOnlyName name) { iconOnlyNames_.push_back(name); }
    void addReactsToTaps(ReactsToTaps reacts) { reactsToTaps_.push_back(reacts); }
    void addPaintedText(PaintedText text) { paintedTexts_.push_back(text); }

    std::optional<AccessibleDescription> describe(QWidget* widget) const;
    std::optional<AccessibleDescription> describeTapOwner(QWidget* tap) const;
    bool describeTapPart(QWidget* tap, AccessibleDescription& description) const;
    QString iconOnlyName(const QWidget* tap) const;
    bool reactsToTaps(const QObject* object) const;
    std::optional<QString> paintedText(const QWidget* widget) const;

private:
    std::vector<Describe> describes_;
    std::vector<DescribeTapOwner> tapOwners_;
    std::vector<DescribeTapPart> tapParts_;
    std::vector<IconOnlyName> iconOnlyNames_;
    std::vector<ReactsToTaps> reactsToTaps_;
    std::vector<PaintedText> paintedTexts_;
};

// The one registry, filled by installAccessibleComponents before its factory is installed.
AccessibleComponents& accessibleComponents();

// Calls each shared component's registration, in the order in which they are asked.
void registerSharedComponents(AccessibleComponents& components);

// Whether the widget is not hidden.
bool isShown(const QWidget* widget);
// Whether the widget holds an element that reacts to taps on its own.
bool holdsElementThatReacts(const QWidget* widget);
// The texts a widget shows, in the order of its children; texts inside another element that
// reacts to taps belong to that element.
QStringList shownTexts(const QWidget* widget);
// The same texts joined by blanks.
QString shownText(const QWidget* widget);
// The texts an element inside another shows there: none when it is hidden or reacts to taps.
QStringList textsOfElement(const QWidget* element);
// The role set on the element with setAccessibleRole, if any.
std::optional<QAccessible::Role> accessibleRoleSetOn(const QWidget* element);

} // namespace zorv
