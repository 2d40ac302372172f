// SendMessage: who receives a message by name, in which order, and how its
// argument reaches the handler.

#include <any>

#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using R = RecordingBehaviour;

// The defaults let a row write just {"R1"} for an enabled receiver that only records; {"R2",
// false} is a disabled one.
struct Receiver {
    const char* label;
    bool enabled = true;
    bool deactivatesObject = false;  // on receiving
};

// Rows fill the fields by position, so a row that switches activity off has to spell out errors
// first, as in {}, 0, false.
struct MessageCase {
    const char* name;
    std::vector<Receiver> receivers;
    const char* message;
    // The stored type matters: text rows wrap their literal in std::string, since a bare literal
    // would be held as a const char*. An empty any means no argument.
    std::any arg;
    Entries expected;  // after the message, disable callbacks included
    size_t errors = 0;
    bool objectActive = true;
    bool parentActive = true;
};

// In the deactivating row, R1's handler switches the object off while the message is under way.
// All three disabled entries therefore land between R1:Ping and R2:Ping, and R2 and R3 still get
// the message.
const MessageCase kMessageCases[] = {
    {"EveryReceiverInComponentOrderDisabledOnesToo",
     {{"R1"}, {"R2", false}, {"R3"}},
     "Ping",
     {},
     {"R1:Ping", "R2:Ping", "R3:Ping"}},
    {"NoneToAnInactiveObject", {{"R1"}, {"R2"}}, "Ping", {}, {}, 0, false},
    {"NoneUnderAnInactiveParent", {{"R1"}}, "Ping", {}, {}, 0, true, false},
    {"NoReceiverOnTheObjectIsFine", {}, "Ping", {}, {}},
    {"MessageNoTypeHandlesIsFine", {{"R1"}}, "NobodyListens", {}, {}},
    {"ReceiverThatDeactivatesTheObjectDoesNotStopTheOthers",
     {{"R1", true, true}, {"R2"}, {"R3"}},
     "Ping",
     {},
     {"R1:Ping", "R1:disabled", "R2:disabled", "R3:disabled", "R2:Ping", "R3:Ping"}},
    {"IntArgument", {{"R1"}}, "TakeInt", int32_t{7}, {"R1:TakeInt=7"}},
    {"IntToFloatHandler", {{"R1"}}, "TakeFloat", int32_t{3}, {"R1:TakeFloat=3"}},
    {"FloatToIntHandler", {{"R1"}}, "TakeInt", 4.0f, {"R1:TakeInt=4"}},
    {"DoubleToFloatHandler", {{"R1"}}, "TakeFloat", 2.5, {"R1:TakeFloat=2.5"}},
    {"TextArgument", {{"R1"}}, "TakeText", std::string("hi"), {"R1:TakeText=hi"}},
    {"WrongArgumentIsAnErrorOfEachReceiver",
     {{"R1"}, {"R2"}},
     "TakeInt",
     std::string("seven"),
     {},
     2},
    {"MissingArgumentIsAnError", {{"R1"}}, "TakeFloat", {}, {}, 1},
    {"ArgumentToANoArgumentHandlerIsIgnored", {{"R1"}}, "Ping", int32_t{1}, {"R1:Ping"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageTest : public CoreTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, Delivers) {
    const MessageCase& c = GetParam();
    SceneObject* parent = world->CreateObject("Parent");
    SceneObject* target = world->CreateObject("Target", parent);
    // Adding in row order makes the component order equal to the order that expected is written
    // in.
    for (const Receiver& receiver : c.receivers) {
        R* r = R::AddTo(*target, receiver.label, receiver.enabled);
        if (receiver.deactivatesObject)
            r->on.message = [](R& self) { self.Object()->SetActive(false); };
    }
    // Activity changes only after the receivers are attached. The callbacks this causes are
    // cleared below, so the record holds just what the message brings about.
    target->SetActive(c.objectActive);
    parent->SetActive(c.parentActive);
    CallbackRecorder::Clear();

    world->SendMessage(target, c.message, c.arg);
    EXPECT_EQ(CallbackRecorder::Take(), c.expected);
    EXPECT_EQ(EngineErrorCount(), c.errors);
    std::vector<nlohmann::json> errors = TraceOf("error");
    // The error counter and the trace have to agree: a wrong argument sent to two receivers gives
    // 2 in both.
    ASSERT_EQ(errors.size(), c.errors);
    for (const nlohmann::json& e : errors) {
        EXPECT_EQ(e.value("callback", ""), "message " + std::string(c.message)) << e.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
