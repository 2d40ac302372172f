// The menus' focus for the keyboard and the pad: which buttons can take it, where the arrows
// and Tab take it, and what a press clicks.

#include <map>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frontend/MenuFocus.h"
#include "frontend/UiDrawList.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

class MenuFocusTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // The main menu's layout, in the reference frame.
        const std::map<std::string, Vector3> places = {
            {"Exit", {1160, 60, 0}},     {"Play", {640, 200, 0}},    {"Continue", {640, 270, 0}},
            {"Special", {160, 340, 0}},  {"NewGame", {640, 340, 0}}, {"Soldier", {160, 410, 0}},
            {"Settings", {640, 410, 0}}, {"Rate", {400, 620, 0}},    {"More", {640, 620, 0}},
            {"Privacy", {880, 620, 0}}};
        for (const char* name : {"Play", "Continue", "NewGame", "Settings", "Special", "Soldier",
                                 "Rate", "More", "Privacy", "Exit"}) {
            Button* button = world->CreateObject(name, canvas)->AddComponent<Button>();
            button->rect = {places.at(name), {220, 56, 0}};
            buttons[name] = button;
        }
    }

    std::vector<UiDrawList::Widget> Drawn() const {
        return UiDrawList::Collect(*world, UiLayout(1280, 720));
    }

    std::string NameOf(const Button* button) const {
        for (const auto& [name, b] : buttons) {
            if (b == button)
                return name;
        }
        return button ? "(another)" : "(none)";
    }

    size_t IndexOf(const std::vector<MenuFocus::Target>& targets, const std::string& name) const {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].button == buttons.at(name))
                return i;
        }
        ADD_FAILURE() << name << " takes no focus";
        return 0;
    }

    SceneObject* canvas = nullptr;
    std::map<std::string, Button*> buttons;
};

TEST_F(MenuFocusTest, TheFocusGoesOnlyToClickableButtonsThatAClickAtTheirCentreReaches) {
    buttons["Continue"]->interactable = false;  // a locked control
    buttons["Rate"]->Object()->SetActive(false);
    // A dialog over the left of the screen, with a button of its own.
    SceneObject* dialog = world->CreateObject("Dialog", canvas);
    dialog->AddComponent<Image>()->rect = {{200, 380, 0}, {400, 200, 0}};
    Button* ok = world->CreateObject("Ok", dialog)->AddComponent<Button>();
    ok->rect = {{200, 400, 0}, {120, 40, 0}};

    std::vector<std::string> names;
    for (const MenuFocus::Target& t : MenuFocus::Targets(Drawn()))
        names.push_back(t.button == ok ? "Ok" : NameOf(t.button));
    EXPECT_EQ(names, (std::vector<std::string>{"Play", "NewGame", "Settings", "More", "Privacy",
                                               "Exit", "Ok"}));
}

TEST_F(MenuFocusTest, AnArrowGoesToTheNearestButtonThatWayPreferringOnesInLine) {
    struct Case {
        const char* from;
        MenuCommand direction;
        const char* to;
    };
    const Case cases[] = {
        {"Play", MenuCommand::Down, "Continue"},     {"Continue", MenuCommand::Up, "Play"},
        {"Play", MenuCommand::Left, "Special"},      {"Special", MenuCommand::Right, "NewGame"},
        {"Settings", MenuCommand::Down, "More"},     {"More", MenuCommand::Left, "Rate"},
        {"More", MenuCommand::Up, "Settings"},       {"Play", MenuCommand::Right, "Exit"},
        {"Exit", MenuCommand::Down, "Privacy"},      {"Exit", MenuCommand::Left, "Play"},
        {"Soldier", MenuCommand::Right, "Settings"}, {"Privacy", MenuCommand::Up, "Settings"},
    };
    const auto targets = MenuFocus::Targets(Drawn());
    for (const Case& c : cases) {
        const auto to = MenuFocus::Nearest(targets, IndexOf(targets, c.from), c.direction);
        ASSERT_TRUE(to.has_value()) << c.from;
        EXPECT_EQ(NameOf(targets[*to].button), c.to) << "from " << c.from;
    }
    EXPECT_FALSE(MenuFocus::Nearest(targets, IndexOf(targets, "Exit"), MenuCommand::Up));
    EXPECT_FALSE(MenuFocus::Nearest(targets, IndexOf(targets, "Privacy"), MenuCommand::Down));
    EXPECT_FALSE(MenuFocus::Nearest(targets, IndexOf(targets, "Special"), MenuCommand::Left));
}

// The consent dialog: two answers side by side over a wider Quit between them, lower.
TEST_F(MenuFocusTest, AButtonInLineWinsOverANearerOneAslant) {
    for (auto& [name, button] : buttons) button->Object()->SetActive(false);
    const std::pair<const char*, Vector3> places[] = {
        {"Yes", {500, 420, 0}}, {"No", {780, 420, 0}}, {"Quit", {640, 500, 0}}};
    for (const auto& [name, centre] : places) {
        Button* button = world->CreateObject(name, canvas)->AddComponent<Button>();
        button->rect = {centre, {220, 56, 0}};
        buttons[name] = button;
    }
    const auto targets = MenuFocus::Targets(Drawn());
    auto to = [&](const char* from, MenuCommand direction) {
        const auto next = MenuFocus::Nearest(targets, IndexOf(targets, from), direction);
        return next ? NameOf(targets[*next].button) : "(none)";
    };
    EXPECT_EQ(to("Yes", MenuCommand::Right), "No");
    EXPECT_EQ(to("No", MenuCommand::Left), "Yes");
    EXPECT_EQ(to("Yes", MenuCommand::Down), "Quit");
    EXPECT_EQ(to("Quit", MenuCommand::Up), "Yes") << "both in line and as near: the first drawn";
    EXPECT_EQ(to("Quit", MenuCommand::Right), "No");
}

TEST_F(MenuFocusTest, TabGoesRoundInReadingOrderAndShiftTabBack) {
    const auto targets = MenuFocus::Targets(Drawn());
    std::vector<std::string> order;
    for (size_t i : MenuFocus::ReadingOrder(targets)) order.push_back(NameOf(targets[i].button));
    EXPECT_EQ(order, (std::vector<std::string>{"Exit", "Play", "Continue", "Special", "NewGame",
                                               "Soldier", "Settings", "Rate", "More", "Privacy"}));

    MenuFocus focus;
    const auto drawn = Drawn();
    focus.Apply(MenuCommand::Next, drawn);
    EXPECT_EQ(NameOf(focus.Focused()), "Play") << "the first command shows the first drawn";
    focus.Apply(MenuCommand::Previous, drawn);
    EXPECT_EQ(NameOf(focus.Focused()), "Exit");
    focus.Apply(MenuCommand::Previous, drawn);
    EXPECT_EQ(NameOf(focus.Focused()), "Privacy") << "round from the first to the last";
    focus.Apply(MenuCommand::Next, drawn);
    EXPECT_EQ(NameOf(focus.Focused()), "Exit");
}

TEST_F(MenuFocusTest, APressGivesTheFocusedButtonOnceTheFocusShowsAndAGoneFocusMovesOn) {
    MenuFocus focus;
    auto drawn = Drawn();
    EXPECT_FALSE(focus.Shown(drawn)) << "hidden until a key or the pad is used";
    EXPECT_EQ(focus.Apply(MenuCommand::Press, drawn), nullptr) << "the first only shows it";
    ASSERT_TRUE(focus.Shown(drawn));
    EXPECT_FLOAT_EQ(focus.Shown(drawn)->y, 200 - 28);
    focus.Apply(MenuCommand::Down, drawn);
    EXPECT_EQ(NameOf(focus.Apply(MenuCommand::Press, drawn)), "Continue");

    // The panel of the focused button closes: the first button drawn takes the focus.
    buttons["Continue"]->Object()->SetActive(false);
    buttons["Play"]->interactable = false;
    drawn = Drawn();
    ASSERT_TRUE(focus.Shown(drawn));
    EXPECT_EQ(NameOf(focus.Focused()), "NewGame");
    EXPECT_EQ(NameOf(focus.Apply(MenuCommand::Press, drawn)), "NewGame");

    focus.Hide();  // the pointer took over
    EXPECT_FALSE(focus.Shown(drawn));
    EXPECT_EQ(focus.Apply(MenuCommand::Press, drawn), nullptr);
    EXPECT_EQ(NameOf(focus.Apply(MenuCommand::Press, drawn)), "NewGame");
}

TEST_F(MenuFocusTest, NoButtonsNoFocus) {
    for (auto& [name, button] : buttons) button->Object()->SetActive(false);
    MenuFocus focus;
    const auto drawn = Drawn();
    EXPECT_EQ(focus.Apply(MenuCommand::Press, drawn), nullptr);
    EXPECT_FALSE(focus.Shown(drawn));
}

}  // namespace
}  // namespace engine::test
