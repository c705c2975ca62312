/*
 * Checks that components can be read, changed and called through registered names, that Value
 * converts between kinds where the content fits, and that messages and services follow the life of
 * the objects they refer to. Panel supplies the described members; FancyPanel adds none, so
 * whatever is found on it is inherited. ReflectionTest registers both types before a test body
 * runs, because the tests create them by name. The router tests register a MessageRouter, without
 * which a raised Ping reaches nobody, and read the order of delivery from the depths that Listener
 * records.
 */
#include "engine/scene/MessageRouter.h"
#include "engine/scene/reflection/TextFormat.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

enum class Mood { Calm, Angry };
// The unnamed parameter only selects this overload by type. The names must stand in the order of
// the enumerators: Mood::Angry has the value 1 and takes the text at index 1.
constexpr auto EnumNames(Mood) {
    return std::array{"Calm", "Angry"};
}

struct Row : Reflected {};

class Panel : public Component {
public:
    // "Open" is registered twice on purpose, so that the argument has to decide between OpenNumber
    // and OpenRow. The registered name is what callers use: "Describe" leads to Label, not to this
    // function.
    static void Describe(TypeBuilder<Panel>& type) {
        type.Property("Count", &Panel::Count, &Panel::SetCount)
            .Property("Rows", &Panel::rows)
            .Property("Note", &Panel::note)
            .Method("Reset", &Panel::Reset)
            .Method("Open", &Panel::OpenNumber)
            .Method("Open", &Panel::OpenRow)
            .Method("Describe", &Panel::Label);
    }

    int Count() const { return count; }
    void SetCount(int value) { count = value; }
    void Reset() { count = 0; }
    void OpenNumber(int number) { count = number; }
    void OpenRow(const std::shared_ptr<Row>& row) { rows.push_back(row); }
    std::string Label(const std::string& prefix, const Value& tag) const {
        return prefix + tag.ToText();
    }

    int count = 1;
    std::vector<std::shared_ptr<Row>> rows;
    std::optional<std::string> note;
};

class FancyPanel : public Panel {};

class ReflectionTest : public support::WorldTest {
protected:
    ReflectionTest() { Types().Add<Panel, FancyPanel>(); }
};

TEST_F(ReflectionTest, MembersAreFoundByExactNameAndInherited) {
    auto& panel = SceneObject::Create("Panel").Add<FancyPanel>();
    const TypeInfo& type = panel.Type();
    // Names are case-sensitive: "count" is the C++ field, and only "Count" was registered.
    EXPECT_FALSE(type.FindProperty("count"));
    EXPECT_FALSE(type.FindProperty("Count", Members::DeclaredOnly));
    EXPECT_TRUE(type.FindProperty("Note")->Get(panel).IsNone());
    EXPECT_FALSE(type.FindProperty("Rows")->IsWritable());

    const PropertyInfo& count = *type.FindProperty("Count");
    // Text is converted to the property's type, so "42" arrives as 42. "many" is no number: the
    // old value stays and the log names the object's own type, FancyPanel, although Panel declares
    // the property.
    count.Set(panel, "42");
    EXPECT_EQ(count.Get(panel), Value(42));
    count.Set(panel, "many");
    EXPECT_EQ(panel.count, 42);
    EXPECT_TRUE(log.Contains("FancyPanel.Count cannot take (\"many\")"));

    const MethodInfo& label = *type.FindMethod("Describe");
    EXPECT_TRUE(label.parameters[1].IsAny());
    EXPECT_EQ(label.Invoke(panel, {"is ", Mood::Angry}), Value("is Angry"));
}

TEST_F(ReflectionTest, SendByNameReachesEveryComponentAndPicksByArgument) {
    SceneObject& parent = Spawn(R"({"Panel": {}, "FancyPanel": {}, "children": {"Child": {}}})");
    const std::vector<Panel*> panels = parent.FindAll<Panel>();
    // The child has no Panel, so sending to it alone finds no taker; sending upward goes on to the
    // parent, where both panels take the 5.
    EXPECT_FALSE(SendByName(parent.Child(0), "Open", 5));
    EXPECT_TRUE(SendByNameUpward(parent.Child(0), "Open", 5));
    // A Row fits OpenRow and not OpenNumber, so the rows grow to one while the count stays 5.
    SendByName(parent, "Open", std::make_shared<Row>());
    for (const Panel* panel : panels) {
        EXPECT_EQ(panel->count, 5);
        EXPECT_EQ(panel->rows.size(), 1u);
    }
    // Reset takes no parameters, and the surplus argument does not keep it from being called.
    SendByName(parent, "Reset", "ignored");
    EXPECT_EQ(panels[1]->count, 0);
}

TEST_F(ReflectionTest, ValuesKeepTheirKindAndConvertOnlyWhereItFits) {
    // Equality includes the kind, so an int 1 differs from a float 1, and an empty text differs
    // from no value at all.
    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value(""), Value());
    EXPECT_FALSE(Value(1).Exactly<float>());
    // A fraction is dropped, but a number out of range gives nothing: 300 is above the 255 that a
    // std::uint8_t holds.
    EXPECT_EQ(Value(2.5f).To<int>(), 2);
    EXPECT_FALSE(Value(300).To<std::uint8_t>());
    EXPECT_FALSE(Value().To<int>());
    EXPECT_EQ(Value("true").To<bool>(), true);
    // One hour, two minutes and three seconds are 3600 + 120 + 3 = 3723 seconds.
    EXPECT_EQ(Value("01:02:03").To<TimeSpan>(), TimeSpan{3723});
    EXPECT_EQ(Value(*Value("1944-06-06").To<DateTime>()).ToText(), "1944-06-06 00:00:00");
}

TEST_F(ReflectionTest, ValuesKeepRecordsAliveButNotObjects) {
    const Value rows(std::vector{std::make_shared<Row>(), std::make_shared<Row>()});
    EXPECT_TRUE(rows.Items()[0].AsShared<Row>());
    EXPECT_NE(rows.Items()[0], rows.Items()[1]);

    SceneObject& object = SceneObject::Create("Object");
    const Value value(&object);
    EXPECT_FALSE(value.To<Panel*>());
    // The Value does not keep the object alive. Once the object is destroyed, the same Value reads
    // as none, without being assigned again.
    DestroyNow(object);
    EXPECT_TRUE(value.IsNone());
}

TEST(TextFormat, FillsPlacesTheSameInEveryLocale) {
    // Doubled braces stand for single ones, and a format that is malformed, such as "{1} {" with
    // one value, comes back unchanged instead of failing.
    const std::tuple<const char*, Value, const char*> cases[] = {
        {"{0}", true, "True"},
        {"{0} m", 0.1f, "0.1 m"},
        {"{0:n0}", 1234567, "1,234,567"},
        {"{0:n1}", 1234.45, "1,234.5"},
        {"{0:00}", 7, "07"},
        {"{0:p0}", 0.25f, "25%"},
        {"{{{0}}}", "x", "{x}"},
        {"{1} {", 1, "{1} {"},
        {"{0:mm\\:ss}", TimeSpan{75}, "01:15"}};
    for (const auto& [format, value, text] : cases) {
        EXPECT_EQ(Format(format, std::vector(1, value)), text);
    }
}

struct Ping {
    int depth = 0;
};

struct Listener : Component {
    void Hear(const Ping& ping) { heard.push_back(ping.depth); }

    std::vector<int> heard;
};

using RouterTest = support::WorldTest;

TEST_F(RouterTest, HandlersHaveAnIdentityAndDieWithTheirOwner) {
    auto& listener = SceneObject::Create("Listener").Add<Listener>();
    Messages::Subscribe<Ping>(&listener, &Listener::Hear);
    // There is no router yet, so neither the subscription above nor this raise has an effect, and
    // depth 0 is never recorded.
    Messages::Raise(Ping{0});
    Services::Register<MessageRouter>();
    Messages::Subscribe<Ping>(&listener, &Listener::Hear);
    // The same owner and method count as one subscription, so a raise is heard once and not twice.
    Messages::Subscribe<Ping>(&listener, &Listener::Hear);

    // Being inactive does not silence a handler: depth 1 is still recorded.
    listener.Object().SetActive(false);
    Messages::Raise(Ping{1});
    DestroyNow(listener.Object());
    Messages::Raise(Ping{2});
    EXPECT_EQ(listener.heard, std::vector{1});
}

TEST_F(RouterTest, RaisesNestAndRemovalWaitsForTheirEnd) {
    Services::Register<MessageRouter>();
    auto& listener = SceneObject::Create("Listener").Add<Listener>();
    // Raising 0 runs this handler first. Its nested raise of 1 returns early here and reaches
    // Hear, which records 1. The removal that follows does not touch the raise in progress, so
    // Hear still records 0; the later 2 finds it gone.
    Messages::Subscribe<Ping>(&listener, [&](const Ping& ping) {
        if (ping.depth > 0) return;
        Messages::Raise(Ping{1});
        Messages::Unsubscribe<Ping>(&listener, &Listener::Hear);
    });
    Messages::Subscribe<Ping>(&listener, &Listener::Hear);
    Messages::Raise(Ping{0});
    Messages::Raise(Ping{2});
    EXPECT_EQ(listener.heard, (std::vector{1, 0}));
}

TEST_F(RouterTest, AnExceptionEndsTheRaise) {
    Services::Register<MessageRouter>();
    auto& listener = SceneObject::Create("Listener").Add<Listener>();
    // A handler may leave out the message parameter. Its exception stops the handlers after it,
    // but is logged and does not leave Raise.
    Messages::Subscribe<Ping>(&listener, [] { throw std::runtime_error("broken"); });
    Messages::Subscribe<Ping>(&listener, &Listener::Hear);
    Messages::Raise(Ping{});
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(log.Contains("Exception while raising message Ping: broken"));
}

TEST_F(RouterTest, TheLocatorForgetsOnResetAndOnDestruction) {
    auto& listener = SceneObject::Create("Listener").Add<Listener>();
    Services::Register(&listener);
    Services::Register<MessageRouter>();
    EXPECT_EQ(Services::Find<Listener>(), &listener);
    // A service is found under the type it was registered as, not under a base class.
    EXPECT_FALSE(Services::Find<Component>());
    DestroyNow(listener);
    EXPECT_FALSE(Services::Find<Listener>());
    Services::Reset();
    EXPECT_FALSE(Services::Find<MessageRouter>());
}

} // namespace
} // namespace engine
