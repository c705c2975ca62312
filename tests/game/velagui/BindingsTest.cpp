/*
 * Checks how widgets described in JSON follow a view model and write back to it, on a small
 * simulated screen. The fixture opens a scene with one form on its canvas and spawns widgets
 * beneath that form, so a binding finds it by looking upwards. A test then pushes data through the
 * form's setters, which raise a property change, or feeds in cursor, wheel and key input, and
 * reads back what the widgets or the form hold. Input and delays take effect as frames are
 * stepped, so the steps between an action and its check matter. Row order is compared as plain
 * text, one letter for a row.
 */
#include "engine/core/Random.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "game/velagui/ViewModelExpectations.h"
#include "game/velagui/behaviours/WidgetBehaviours.h"
#include "game/velagui/bindings/PointerBindings.h"
#include "game/velagui/bindings/SparseCollectionBinding.h"
#include "game/velagui/bindings/TextBindings.h"
#include "game/velagui/navigation/PagedViewModel.h"
#include "game/velagui/navigation/RootViewStack.h"
#include "support/GameTest.h"

#include <gmock/gmock.h>

namespace Zelkova {
namespace {

using namespace engine;
using testing::ElementsAre;

// Serves both as the view model of the whole screen and, through row.json, as that of a single
// row, so the same property names exist at both levels. It is also the counted source that the
// sparse collections read.
class Form : public ViewModel, public ISparseCollectionViewModel {
public:
    // The names here are what the JSON settings refer to, and they are case-sensitive. "Pick" is
    // the number setter under a method name, which lets a click or a drop deliver an int. "Count"
    // has no setter, and "GetName" is registered as a method, so there is no property called
    // "Name".
    static void Describe(TypeBuilder<Form>& type) {
        type.Extends<ViewModel>()
            .Property("Any", &Form::any, &Form::Show)
            .Property("Number", &Form::number, &Form::SetNumber)
            .Property("Count", &Form::Count)
            .Method("Pick", &Form::SetNumber)
            .Method("GetName", &Form::GetName);
    }

    void SetData(const Value& data) override { Show(data); }
    void Show(const Value& value) {
        any = value;
        // The field is stored before the change is raised, so a binding that reads the property in
        // response gets the new value.
        RaisePropertyChanged("Any");
    }
    void SetNumber(int value) {
        number = value;
        RaisePropertyChanged("Number");
    }
    // The tag tells rows apart when they have no view model of their own: a tag of 1 gives "row
    // 1".
    std::string GetName(const Value& tag) const { return "row " + tag.ToText(); }

    int Count() const override { return count; }
    // An element's data is simply its index, handed over before the call returns. A row's `any`
    // therefore tells which element it is showing.
    void LoadItem(int index, std::function<void(const Value&)> handler) override { handler(index); }

    Value any;
    int number = 0;
    // Writing this field raises nothing, so a test that wants another count sets it before it
    // spawns the widget.
    int count = 20;
};

// Makes one string per letter, so "ABC" becomes the three items "A", "B" and "C". An empty
// argument gives an empty list, which is a different value from null.
Value List(std::string_view letters) {
    std::vector<std::string> items;
    for (const char letter : letters) {
        items.emplace_back(1, letter);
    }
    return items;
}

class BindingsTest : public support::GameTest {
protected:
    BindingsTest() {
        // The type has to be known before the scene is opened, because the scene's JSON names it.
        // The screen size fixes the middle at (400, 300), which Point relies on.
        Types().Add<Form>();
        InputFeed::SetScreenSize({800, 600});
        Input::SetCursorVisible(true);
        AddFile(
            "row.json",
            R"({"Form": {}, "Rectangle": {"size": [100, 20]}, "PopSegue": {"segueTime": 0.2}})");
        OpenScreen();
    }

    // Can be called again in the middle of a test: it loads a fresh scene and points `form` at the
    // new screen's form. "Screen" has to stay the first child, since the form is looked up on the
    // first root. The event system and mouse module turn the fed input into clicks and drags.
    void OpenScreen() {
        const Scene& scene = LoadScene(R"({"children": {
            "Screen": {"Canvas": {"space": "Screen"}, "GraphicRaycaster": {}, "Form": {}},
            "Events": {"EventSystem": {}, "MouseModule": {}}}})");
        form = scene.Roots()[0]->Find<Form>();
    }

    /// A widget of 200 by 100 in the middle of the screen, bound by the time this returns.
    SceneObject& Widget(const std::string& components) {
        // The argument is spliced in after a comma, so it must be at least one JSON member,
        // without outer braces. The parent is the form's object, which puts the form above
        // whatever the widget binds.
        SceneObject& widget =
            Spawn(R"({"Rectangle": {"size": [200, 100]}, )" + components + "}", &form->Object());
        Step();
        return widget;
    }

    // Takes an offset from the middle of the screen, so (-50, 0) puts the cursor at (350, 300). It
    // runs one frame per call, which makes a press, a move and a release arrive in separate
    // frames, as a drag needs.
    void Point(Vec2 fromMiddle, bool isPressed) {
        InputFeed::PlaceCursor(Vec2(400, 300) + fromMiddle);
        InputFeed::SetKey(Key::MouseLeft, isPressed);
        Step();
    }
    void Click(Vec2 fromMiddle = {}) {
        Point(fromMiddle, true);
        Point(fromMiddle, false);
    }

    // Joins the texts of the active children in child order and leaves hidden ones out. A child
    // without a form shows as "+", so two rows followed by a fixed button read "AB+".
    static std::string Rows(const SceneObject& list) {
        std::string text;
        for (const SceneObject* row : list.Children()) {
            if (row->IsActiveSelf())
                text += row->Find<Form>() ? row->Find<Form>()->any.ToText() : "+";
        }
        return text;
    }

    // Replaced by OpenScreen, so it refers to the form of the latest scene.
    Ref<Form> form;
};

TEST_F(BindingsTest, TextIsFormattedCutAndTruncated) {
    // A null value gives empty text, not a bare "%". The terminator reaches the binding as a
    // backslash and an n, yet it cuts at a real line feed. Truncation counts the suffix within the
    // limit: 5 letters and 3 dots make 8. It counts characters, not bytes, as "Jägerjäg" has 8
    // characters in 10 UTF-8 bytes and stays whole. When the limit of 2 is shorter than the
    // suffix, the suffix is still written in full.
    const std::tuple<std::string, Value, std::string> cases[] = {
        {R"("format": "n1")", 1234.56f, "1,234.6"},
        {R"("format": "{0}%")", 5, "5%"},
        {R"("format": "{0}%")", Value(), ""},
        {R"("terminator": "\\n")", "one\ntwo", "one"},
        {R"("truncateLength": 8, "truncateSuffix": "...")", "Panzerjägerin", "Panze..."},
        {R"("truncateLength": 8, "truncateSuffix": "...")", "Jägerjäg", "Jägerjäg"},
        {R"("truncateLength": 2, "truncateSuffix": "...")", "Tiger", "..."}};
    for (const auto& [settings, value, text] : cases) {
        const SceneObject& widget =
            Widget(R"("Label": {}, "TextBinding": {"propertyName": "Any", )" + settings + "}");
        form->Show(value);
        EXPECT_EQ(widget.Find<Label>()->GetText(), text);
    }
}

TEST_F(BindingsTest, ABindingSeeksPastViewModelsThatLackItsNameAndWarnsOfNone) {
    form->SetNumber(7);
    // The widget's own plain view model is nearer but has no "Number", so the search has to go on
    // up to the form.
    const SceneObject& bound =
        Widget(R"("ViewModel": {}, "Label": {}, "TextBinding": {"propertyName": "Number"})");
    EXPECT_EQ(bound.Find<Label>()->GetText(), "7");
    EXPECT_EQ(bound.Find<TextBinding>()->TargetPropertyInfo()->name, "Number");
    // The lower-case spelling matches nothing on the way up, and the warning quotes the name that
    // was sought.
    Widget(R"("TextBinding": {"propertyName": "number"})");
    EXPECT_TRUE(log.Contains("a public property called <i>number</i>"));
}

TEST_F(BindingsTest, ActivationFollowsTruthinessAndDropsAnOvertakenDelay) {
    const SceneObject& plain = Widget(R"("ActiveBinding": {"propertyName": "Any"})");
    // The number 0 counts as true, while empty text and an empty list count as false. The expected
    // states alternate, so from the second case on a binding that did nothing would fail.
    const std::pair<Value, bool> cases[] = {
        {0, true}, {"", false}, {List("a"), true}, {List(""), false}, {true, true}};
    for (const auto& [value, isActive] : cases) {
        form->Show(value);
        EXPECT_EQ(plain.IsActiveSelf(), isActive) << value.ToText();
    }

    const SceneObject& delayed =
        Widget(R"("ActiveBinding": {"propertyName": "Any", "_deactivateDelaySeconds": 2})");
    // The countdown of 2 seconds starts here and is overtaken after 1. The check comes 3 seconds
    // after the start, when a countdown left running would have hidden the widget.
    form->Show(false);
    Play(1);
    form->Show(true);
    Play(2);
    EXPECT_TRUE(delayed.IsActiveSelf());
    form->Show(false);
    Play(2.1f);
    EXPECT_FALSE(delayed.IsActiveSelf());
}

TEST_F(BindingsTest, AClickPassesItsTagUnlessTheButtonIsDisabledOrItCameTooSoon) {
    form->Show(true);
    Play(1);
    const SceneObject& button =
        Widget(R"("Picture": {}, "Button": {}, "InteractiveBinding": {"propertyName": "Any"},
        "ClickBinding": {"methodName": "Pick", "bindingTag": "3", "minSecondsBetweenClicks": 0.5})");
    // Sets the number to 0 first, so a 3 afterwards can only come from this click and not from an
    // earlier one.
    const auto clickCounts = [&](float pause) {
        Play(pause);
        form->SetNumber(0);
        Click();
        return form->number == 3;
    };
    // The tag is written as text in the JSON, and the method's int parameter decides what it is
    // converted to.
    EXPECT_EQ(button.Find<ClickBinding>()->ArgumentType()->kind, Value::Kind::Int32);
    EXPECT_TRUE(clickCounts(0));
    // This click falls within the half second and is refused. The next comes about 0.6 seconds
    // after the last one that counted and is accepted, so a refused click does not restart the
    // wait.
    EXPECT_FALSE(clickCounts(0.3f));
    EXPECT_TRUE(clickCounts(0.3f));
    form->Show(false);
    // A pause of 1 second is longer than the minimum, which leaves the disabled button as the
    // reason for the refusal.
    EXPECT_FALSE(clickCounts(1));
    EXPECT_FALSE(button.Find<Button>()->IsInteractable());
}

TEST_F(BindingsTest, ASliderSendsWhereItIsDraggedAndBearsCrossedLimits) {
    form->SetNumber(150);
    form->Show(200);
    // The minimum of 100 is in the JSON, while the maximum of 200 and the value of 150 arrive
    // through two separate bindings. The value has to come through whole, whichever limit is in
    // place first.
    auto& slider = *Widget(R"("Picture": {}, "Slider": {"min": 100},
        "SliderMaxBinding": {"propertyName": "Any"}, "SliderBinding": {"propertyName": "Number"})")
                        .Find<Slider>();
    EXPECT_EQ(slider.GetValue(), 150);
    // The slider spans x from 300 to 500. The cursor at 350 is a quarter of the way along, and a
    // quarter of the range from 100 to 200 gives 125. The later move to x = 700 lies past the end
    // and is held at 200.
    Point({-50, 0}, true);
    EXPECT_EQ(form->number, 125);
    Point({300, 0}, true);
    EXPECT_EQ(form->number, 200);
}

TEST_F(BindingsTest, AFieldSendsWhatWasTypedAndBadTextAsZero) {
    form->SetNumber(4);
    Widget(R"("Label": {}, "InputField": {}, "InputFieldBinding": {"propertyName": "Number"})");
    // The field already shows "4", so typing "2" adds to it and gives 42. The "x" then makes text
    // that is no number, which is sent as 0. Enter gets a frame of its own after the typing.
    for (const auto& [typed, number] : {std::pair{"2", 42}, {"x", 0}}) {
        Click();
        InputFeed::TypeText(typed);
        Step();
        InputFeed::TapKey(Key::Enter);
        Step();
        EXPECT_EQ(form->number, number);
    }
}

TEST_F(BindingsTest, AToggleSendsItsStateAndASubmitDoesNotPressItAgain) {
    Widget(R"("Picture": {}, "Toggle": {}, "ToggleBinding": {"propertyName": "Any"})");
    Click();
    EXPECT_EQ(form->any, Value(true));
    // This click lands at x = 700, beside the widget, so the toggle must keep its state. It must
    // not flip either when the property change raised by its own write comes back to it.
    Click({300, 0});
    EXPECT_EQ(form->any, Value(true));
    Click();
    EXPECT_EQ(form->any, Value(false));
}

TEST_F(BindingsTest, ACollectionKeepsTheRowsThatStayAndLinksOnlyLivingOnes) {
    form->Show(List("ABC"));
    const SceneObject& list =
        Widget(R"("CollectionBinding": {"propertyName": "Any", "itemTemplate": "row.json"})");
    const Form* const rowB = list.Child(1).Find<Form>();
    // D is new, A goes, and the second B makes no row of its own. B moves from index 1 to index 2
    // as the same object, so whatever state its form holds is kept.
    form->Show(List("DCBB"));
    Step();
    EXPECT_EQ(Rows(list), "DCB");
    EXPECT_EQ(list.Child(2).Find<Form>(), rowB);
    // D took the place of A at the front, so its link backwards has to be empty and must not lead
    // to the removed row.
    EXPECT_FALSE(list.Child(0).Find<Form>()->PreviousViewModel());
    EXPECT_EQ(list.Child(1).Find<Form>()->NextViewModel(), rowB);
}

TEST_F(BindingsTest, ACappedCollectionMakesOneMoreRowInLaterFramesAndQueuesTheNextValue) {
    form->Show(List(""));
    const SceneObject& list =
        Widget(R"("children": {"Add": {}}, "CollectionBinding": {"propertyName": "Any",
        "itemTemplate": "row.json", "maxItemsToInstantiatePerFrame": 2, "insertNewItemsBeforeEnd": true})");
    // Two rows are made at once. The next value arrives while four are still to come, so it waits
    // until the first list is complete. The following frame makes three, one above the cap, which
    // gives ABCDE. The last row and the switch to "FG" follow within two more frames, and "Add"
    // stays at the end throughout.
    form->Show(List("ABCDEF"));
    form->Show(List("FG"));
    EXPECT_EQ(Rows(list), "AB+");
    Step();
    EXPECT_EQ(Rows(list), "ABCDE+");
    Step(2);
    EXPECT_EQ(Rows(list), "FG+");
}

TEST_F(BindingsTest, RowsCanReadByTagAndStaticRowsAreReused) {
    form->Show(List("AB"));
    // These rows have no view model, so their bindings reach the screen's form. "Name" is not a
    // property there, and the text comes from GetName called with the row's index as its tag. That
    // is also why there is no property info to return.
    const SceneObject& tagged =
        Widget(R"("CollectionBinding": {"propertyName": "Any", "setChildBindingTags": true,
        "itemTemplate": {"Label": {}, "TextBinding": {"propertyName": "Name"}}})");
    EXPECT_EQ(tagged.Child(1).Find<Label>()->GetText(), "row 1");
    EXPECT_EQ(tagged.Child(1).Find<TextBinding>()->TargetPropertyInfo(), nullptr);

    // The three children are filled in order and never added to. Two items leave the third child
    // hidden, and of four items the last has no row.
    const SceneObject& fixed = Widget(R"("StaticCollectionBinding": {"propertyName": "Any"},
        "children": {"1": {"Form": {}}, "2": {"Form": {}}, "3": {"Form": {}}})");
    EXPECT_EQ(Rows(fixed), "AB");
    form->Show(List("WXYZ"));
    EXPECT_EQ(Rows(fixed), "WXY");
}

TEST_F(BindingsTest, ASparseListMovesItsWindowAsItIsScrolled) {
    const SceneObject& view =
        Widget(R"("Picture": {}, "ScrollView": {"content": "List", "movement": "Clamped"},
        "children": {"List": {"Rectangle": {"size": [100, 0], "anchor": "Top"}, "VerticalLayout": {}, "SizeToContent": {},
            "SparseCollectionBinding": {"propertyName": "Count", "itemTemplate": "row.json", "pageSize": 9,
                                        "scrollView": ".."}}})");
    const SceneObject& list = view.Child(0);
    // The window is two pages of 9, so children 0 and 17 are its first and last rows.
    const auto window = [&] {
        return std::vector{list.Child(0).Find<Form>()->any, list.Child(17).Find<Form>()->any};
    };
    Step();
    EXPECT_THAT(window(), ElementsAre(0, 17));

    // The wheel acts on what lies under the cursor, so the cursor is put over the view first.
    Point({}, false);
    // Turning by -20 scrolls to the end, where the last 18 of 20 elements start at 2. Turning back
    // returns the window to 0. Two frames are stepped to let the scroll move first and the window
    // follow.
    for (const auto& [notches, first] : {std::pair{-20, 2}, {20, 0}}) {
        InputFeed::TurnWheel({0, notches});
        Step(2);
        EXPECT_THAT(window(), ElementsAre(first, first + 17));
    }
}

TEST_F(BindingsTest, ASparseGridMovesItsWindowByWholeLines) {
    form->count = 21;
    const SceneObject& view =
        Widget(R"("Picture": {}, "ScrollView": {"content": "List", "movement": "Clamped"},
        "children": {"List": {"Rectangle": {"size": [100, 0], "anchor": "Top"}, "SizeToContent": {},
            "GridLayout": {"cellSize": [50, 20], "columns": 2},
            "SparseCollectionBinding": {"propertyName": "Count", "itemTemplate": "row.json", "pageSize": 9,
                                        "scrollView": ".."}}})");
    const SceneObject& list = view.Child(0);
    // The element of each row in the order drawn, or -1 for a row that is not shown.
    const auto cells = [&] {
        std::vector<int> shown;
        for (int index = 0; index < list.ChildCount(); ++index) {
            const SceneObject& row = list.Child(index);
            // A value that is no number gives -2, so a visible row with wrong data cannot pass for
            // a hidden one.
            shown.push_back(row.IsActiveSelf() ? row.Find<Form>()->any.To<int>().value_or(-2) : -1);
        }
        return shown;
    };
    const auto from = [](int first, int last, int hidden) {
        std::vector<int> shown;
        for (int element = first; element <= last; ++element) {
            shown.push_back(element);
        }
        shown.insert(shown.end(), hidden, -1);
        return shown;
    };
    Step();
    ASSERT_EQ(cells(), from(0, 17, 0));

    // A third of a page is three rows, and the last line holds the one element left.
    Point({}, false);
    // The last 18 of 21 elements would start at 3, but a window has to start on a full line of
    // two, or the elements would change columns. It starts at 4 instead, shows 4 to 20 in 17 rows
    // and hides the eighteenth. The repeated scroll down checks that the hidden row comes back and
    // is hidden again.
    for (const auto& [notches, shown] :
         {std::pair{-20, from(4, 20, 1)}, {20, from(0, 17, 0)}, {-20, from(4, 20, 1)}}) {
        InputFeed::TurnWheel({0, notches});
        Step(2);
        EXPECT_EQ(cells(), shown) << notches;
    }
}

TEST_F(BindingsTest, ARowScrollsItselfIntoViewAndGivesTheViewItsMovementBack) {
    const SceneObject& view = Widget(R"("ScrollView": {"content": "List"}, "children": {"List": {
        "Rectangle": {"size": [100, 1000], "anchor": "Top"},
        "children": {"Row": {"Rectangle": {"size": [100, 20]}, "ScrollToMe": {"_secondsToArrive": 0.2}}}}})");
    // One second is well beyond the arrival time of 0.2. A y of 300 is the middle of the screen
    // and so of the view, and by then the movement must be back to Elastic.
    Play(1);
    EXPECT_NEAR(view.FindChild("List/Row")->Position().y, 300, 0.01f);
    EXPECT_EQ(view.Find<ScrollView>()->GetMovement(), ScrollView::Movement::Elastic);
}

TEST_F(BindingsTest, ADraggedWidgetReachesItsDropTargetAndSnapsBack) {
    Widget(R"("Picture": {}, "DropBinding": {"methodName": "Pick", "bindingTag": "9"})")
        .SetPosition({650, 300, 0});
    const SceneObject& card = Widget(R"("Picture": {}, "Drag": {"_dragContainer": "."})");
    // The press and both moves are separate frames with the button held. The target spans x from
    // 550 to 750, and at the release the card lies under the cursor as well, yet the drop must
    // reach the target.
    Point({}, true);
    Point({100, 0}, true);
    Point({250, 0}, true);
    EXPECT_NEAR(card.Position().x, 650, 0.01f);
    Point({250, 0}, false);
    EXPECT_EQ(form->number, 9);
    EXPECT_NEAR(card.Position().x, 400, 0.01f);
}

TEST_F(BindingsTest, ATriggerWhirlsAWidgetAwayAndPutsItBack) {
    const SceneObject& coin = Widget(R"("Picture": {}, "WhirlpoolToTarget": {"durationSeconds": 1},
                                        "WhirpoolToTargetBinding": {"bindingTag": "Collect"})");
    ViewModelExpectations expected(*form);
    // The expectation is registered before the trigger is raised, since it has to witness the
    // raise.
    expected.AddRaiseTriggerExpectation("Collect");
    form->RaiseTrigger("Collect", form);
    EXPECT_TRUE(expected.IsFulfilled());
    Play(0.5f);
    EXPECT_FALSE(coin.Find<Picture>()->IsEnabled());
    EXPECT_NEAR(form->Object().FindChild("ObjectWhirlpool")->Find<CanvasGroup>()->Alpha(), 0.5f,
                0.02f);
    Play(0.6f);
    EXPECT_TRUE(coin.Find<Picture>()->IsEnabled());
    EXPECT_EQ(form->Object().ChildCount(), 1);
}

TEST_F(BindingsTest, PagesTurnWithinTheirEndsAndTheStackStepsBackOnEscape) {
    const std::string pages =
        R"("children": {"A": {"extends": "row.json"}, "B": {"extends": "row.json", "active": false}})";
    auto& paged = *Widget(R"("PagedViewModel": {}, )" + pages).Find<PagedViewModel>();
    // The first turn goes from A to B. The second finds no further page and must leave everything
    // as it is.
    for (int turn = 0; turn < 2; ++turn) {
        paged.TransitionToNextPage();
        Play(2);
        EXPECT_TRUE(paged.IsAtEnd() && !paged.Object().FindChild("A")->IsActiveSelf());
    }
    // The same method name is sent a number here and a view model next, and both must find a
    // fitting form of it. Indexes run from 0 to 1, so 5 is refused with a message.
    SendByName(paged.Object(), "TransitionToPage", 5);
    EXPECT_TRUE(log.Contains("requested index 5 but must be between 0 and 1"));
    SendByName(paged.Object(), "TransitionToPage",
               paged.Object().FindChild("A")->Find<ViewModel>());
    EXPECT_TRUE(paged.IsAtStart());

    const SceneObject& stack = Widget(R"("RootViewStack": {}, )" + pages);
    for (const SceneObject* screen : stack.Children()) {
        stack.Find<RootViewStack>()->Push(*screen->Find<ViewModel>(), false, true);
    }
    Step(2);
    InputFeed::TapKey(Key::Escape);
    Play(1);
    EXPECT_TRUE(stack.FindChild("A")->IsActiveSelf() && !stack.FindChild("B")->IsActiveSelf());
}

TEST_F(BindingsTest, EachPopDuringASegueStepsBackOneScreenOnly) {
    const SceneObject& screens = Widget(R"("RootViewStack": {}, "children": {
        "A": {"extends": "row.json"}, "B": {"extends": "row.json", "active": false},
        "C": {"extends": "row.json", "active": false}, "D": {"extends": "row.json", "active": false}})");
    auto& stack = *screens.Find<RootViewStack>();
    for (const SceneObject* screen : screens.Children()) {
        // The wait comes before each push, so earlier segues are over but D's has only just begun
        // when the two pops arrive. They must step from D to C and then to B, neither being lost
        // nor merged with the other.
        Play(2);
        stack.Push(*screen->Find<ViewModel>(), false, true);
    }
    stack.Pop();
    stack.Pop();
    Play(6);
    for (const SceneObject* screen : screens.Children()) {
        EXPECT_EQ(screen->IsActiveSelf(), screen->Name() == "B") << screen->Name();
    }
}

TEST_F(BindingsTest, AnEmptyEntryAmongThePagesIsPassedOver) {
    const SceneObject& book = Widget(R"("PagedViewModel": {"pages": [null, "A"]},
                                        "children": {"A": {"extends": "row.json"}})");
    Step();
    EXPECT_EQ(book.Find<PagedViewModel>()->CurrentPage(), book.FindChild("A")->Find<ViewModel>());
}

TEST_F(BindingsTest, AStormOfListAndSceneChangesLeavesNothingStuck) {
    const std::string components = R"("ViewModel": {}, "FoldSegue": {"segueTime": 0.1},
        "CollectionBinding": {"propertyName": "Any", "itemTemplate": "row.json", "segueNewItems": true,
                              "segueObsoleteItems": true, "maxItemsToInstantiatePerFrame": 2})";
    // The fixed seed gives the same sequence of events on every run.
    RandomSource random(5);
    Ref<SceneObject> list;
    for (int frame = 0; frame < 3000; ++frame) {
        // The reference is empty at the start and again after a scene change has destroyed the
        // widget. The new form is given an empty list before the widget binds to it.
        if (!list) {
            form->Show(List(""));
            list = &Widget(components);
        }
        const int event = random.Range(0, 200);
        if (event < 20)
            form->Show(
                List(std::string_view("ABCDEFGH").substr(random.Range(0, 8), random.Range(0, 6))));
        if (event == 20 || event == 21) list->Find<ViewModel>()->TransitionOut();
        if (event > 21 && event < 30) list->Find<ViewModel>()->Transition();
        // Scene changes stop at frame 2500, so the list is sure to exist after the loop, where it
        // is used without a check.
        if (event == 30 && frame < 2500) OpenScreen();
        Step();
    }

    // Lets running segues and queued lists finish. The list may have been sent out by then, so it
    // is brought in again before the last value is shown.
    Play(10);
    list->Find<ViewModel>()->Transition();
    Play(1);
    form->Show(List("XYZ"));
    Play(30);
    EXPECT_EQ(Rows(*list), "XYZ");
    // Rows skips hidden children, so the count is checked too: rows that left must be gone, not
    // merely inactive.
    EXPECT_EQ(list->ChildCount(), 3);
    for (const ViewModel* viewModel : FindAllInScenes<ViewModel>(Inactive::Include)) {
        EXPECT_FALSE(viewModel->IsTransitioning());
    }
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
}

} // namespace
} // namespace Zelkova
