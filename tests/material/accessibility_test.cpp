#include "quick_fixture.h"

#include <QAccessible>
#include <QQmlContext>

namespace {

class Recorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void record(const QString& event) { events << event; }
    QStringList events;
};

const QByteArray kControls = R"(
import QtQuick
import Draviks.Material
import Draviks.Widgets
Rectangle {
    color: Theme.surface
    Column {
        x: 24; y: 16
        spacing: 8
        Row {
            spacing: 12
            FilledButton { objectName: "filled"; text: "Done"; onClicked: recorder.record(objectName) }
            IconButton { objectName: "icon"; iconName: "edit"; toolTip: "Edit"; onClicked: recorder.record(objectName) }
            FloatingActionButton { objectName: "fab"; iconName: "add"; onClicked: recorder.record(objectName) }
        }
        Row {
            spacing: 12
            FilterChip { objectName: "filterChip"; text: "Living Room"; onClicked: recorder.record(objectName) }
            ChoiceChip { objectName: "choiceChip"; text: "Bedroom"; onClicked: recorder.record(objectName) }
            Switch { objectName: "switch"; onToggled: recorder.record(objectName) }
            CheckBox { objectName: "checkBox"; text: "Keep"; onToggled: recorder.record(objectName) }
            RadioButton { objectName: "radio"; text: "One"; onToggled: recorder.record(objectName) }
        }
        TextField { objectName: "email"; label: "Email"; width: 300 }
        TextField { objectName: "password"; label: "Password"; obscured: true; width: 300 }
        Slider { objectName: "slider"; from: 0; to: 10; value: 4; stepSize: 1 }
        ListTile {
            objectName: "tile"; width: 400; title: "My Units"; leadingIcon: "location_on"
            onClicked: recorder.record(objectName)
        }
        ExpressiveCard {
            objectName: "card"; width: 400; height: 96
            onTap: function() { recorder.record("card") }
            StyledText { x: 16; y: 16; text: "Time"; textStyle: Theme.titleMedium }
        }
        SegmentedButton {
            objectName: "segments"; width: 400; selected: "single"
            segments: [{ value: "single", label: "Single" }, { value: "multi", label: "Multi" }]
            onActivated: (value) => recorder.record("segments:" + value)
        }
        TabBar {
            objectName: "tabs"; width: 400
            tabs: [{ label: "Reminders" }, { label: "Automations" }]
            onActivated: (index) => recorder.record("tabs:" + index)
        }
        NavigationBar {
            objectName: "navigation"; width: 400
            destinations: [{ label: "Dashboard", icon: "dashboard" }, { label: "Devices", icon: "devices" }]
            onActivated: (index) => recorder.record("navigation:" + index)
        }
        LinearProgressIndicator { objectName: "linear"; width: 200 }
        CircularProgressIndicator { objectName: "circular" }
    }
}
)";

class AccessibilityTest : public QuickFixture {
protected:
    AccessibilityTest()
    {
        QAccessible::setActive(true);
        view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
    }
    Recorder recorder;
};

void dump(QAccessibleInterface* iface, int depth)
{
    if (!iface) return;
    QObject* o = iface->object();
    QStringList actions;
    if (auto* a = iface->actionInterface()) actions = a->actionNames();
    qInfo().noquote() << QString(depth * 2, ' ') << iface->role() << iface->text(QAccessible::Name)
            << (o ? o->objectName() : QString()) << (o ? o->metaObject()->className() : "")
            << "checkable" << iface->state().checkable << "checked" << iface->state().checked
            << "focusable" << iface->state().focusable << "pw" << iface->state().passwordEdit << actions;
    for (int i = 0; i < iface->childCount(); ++i)
        dump(iface->child(i), depth + 1);
}

TEST_F(AccessibilityTest, Dump)
{
    show(kControls, {640, 1000});
    dump(QAccessible::queryAccessibleInterface(&view_), 0);
    qInfo() << "active" << QAccessible::isActive();
    dump(QAccessible::queryAccessibleInterface(view_.contentItem()), 0);
    dump(QAccessible::queryAccessibleInterface(find("filled")), 0);
}

} // namespace

#include "accessibility_test.moc"
namespace {
TEST_F(AccessibilityTest, Probe)
{
    show(R"(
import QtQuick
import QtQuick.Templates as T
import Draviks.Material
Column {
    T.AbstractButton { objectName: "a"; text: "A"; width: 50; height: 20; Accessible.role: Accessible.PageTab }
    T.AbstractButton { objectName: "b"; text: "B"; width: 50; height: 20; Accessible.role: Accessible.PageTab; Accessible.name: "bb" }
    T.Control { objectName: "c"; width: 50; height: 20; Accessible.role: Accessible.Button }
    T.ItemDelegate { objectName: "d"; width: 50; height: 20; Accessible.role: true ? Accessible.Button : Accessible.ListItem }
    T.ItemDelegate { objectName: "e"; width: 50; height: 20; Accessible.role: Accessible.Button }
    T.ItemDelegate { objectName: "f"; width: 50; height: 20; Component.onCompleted: Accessible.role = Accessible.Button }
    Text { text: "plain" }
}
)", {640, 1000});
    dump(QAccessible::queryAccessibleInterface(&view_), 0);
}
}
