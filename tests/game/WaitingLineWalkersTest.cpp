// The walkers of a line's slots: who holds each slot, who walks to which, in what order, and which
// slot each customer knows it walks to, checked against the line's rules written on plain lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "WaitingLineTestScene.h"

namespace {

/// The line's rules on plain lists, written as simply as they go: every slot's walkers a vector that
/// each change scans from the start. An entry names a customer and its journey number; an entry of a
/// journey that is over counts for nobody.
class PlainLine {
  public:
    PlainLine(int slots, int customers)
        : m_slots(static_cast<std::size_t>(slots)), m_line(static_cast<std::size_t>(customers), -1),
          m_journey(static_cast<std::size_t>(customers), 0) {}

    int Holder(int s) const { return Live(Slot(s).holder) ? Slot(s).holder.who : -1; }
    std::vector<int> Walkers(int s) const {
        std::vector<int> out;
        for (const Entry& e : Slot(s).walkers)
            if (Live(e)) out.push_back(e.who);
        return out;
    }
    int Line(int c) const { return m_line[Index(c)]; }
    /// The slot listing `c` for its journey, -1 for none.
    int ListedAt(int c) const {
        for (int s = 0; s < Count(); ++s)
            for (const Entry& e : Slot(s).walkers)
                if (e.who == c && Live(e)) return s;
        return -1;
    }
    int FirstFree() const {
        for (int s = 0; s < Count(); ++s)
            if (Holder(s) < 0) return s;
        return Count() - 1;
    }

    void SendTo(int c, int s) {
        const int was = Line(c);
        if (was >= 0 && was != s && Holder(was) == c) Move(was);
        m_line[Index(c)] = s;
        List(s, c);
    }
    void Arrive(int c) {
        const int s = Line(c);
        Slot(s).holder = {c, m_journey[Index(c)]};
        Unlist(s, c);
        if (s + 1 < Count()) SendOn(s, s + 1);
        Slot(s).walkers.clear();
    }
    void Unlist(int s, int c) {
        auto& w = Slot(s).walkers;
        auto it = std::find(w.begin(), w.end(), Entry{c, m_journey[Index(c)]});
        if (it != w.end()) w.erase(it);
    }
    void Move(int s) {
        for (int at = s;; ++at) {
            Slot(at).holder = {};
            if (at + 1 == Count()) return;
            if (Holder(at + 1) < 0) {
                SendOn(at + 1, at);
                return;
            }
            const int behind = Holder(at + 1);
            Slot(at).holder = {behind, m_journey[Index(behind)]};
            Unlist(at + 1, behind);
            SendTo(behind, at);
        }
    }
    void NewJourney(int c) { ++m_journey[Index(c)]; }

  private:
    struct Entry {
        int who = -1;
        int journey = 0;
        bool operator==(const Entry&) const = default;
    };
    struct SlotState {
        Entry holder;
        std::vector<Entry> walkers;
    };

    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    int Count() const { return static_cast<int>(m_slots.size()); }
    SlotState& Slot(int s) { return m_slots[Index(s)]; }
    const SlotState& Slot(int s) const { return m_slots[Index(s)]; }
    bool Live(const Entry& e) const { return e.who >= 0 && m_journey[Index(e.who)] == e.journey; }
    /// A customer walks to one slot at a time: listed at `s`, it is off every other slot's list.
    void List(int s, int c) {
        const Entry e{c, m_journey[Index(c)]};
        for (int other = 0; other < Count(); ++other)
            if (other != s) std::erase(Slot(other).walkers, e);
        auto& w = Slot(s).walkers;
        std::erase_if(w, [&](const Entry& x) { return !Live(x); });
        if (std::find(w.begin(), w.end(), e) == w.end()) w.push_back(e);
    }
    /// Each walker of `from` in turn, first listed first, is listed at `to` and sent there.
    void SendOn(int from, int to) {
        auto& w = Slot(from).walkers;
        while (!w.empty()) {
            const Entry e = w.front();
            if (!Live(e)) {
                w.erase(w.begin());
                continue;
            }
            List(to, e.who); // off `from`
            SendTo(e.who, to);
        }
    }

    std::vector<SlotState> m_slots;
    std::vector<int> m_line;
    std::vector<int> m_journey;
};

/// A line of five slots with a timed head and eight customers, driven by moves written as words:
/// `J3` customer 3 joins where a newcomer goes, `R3` it reaches the slot it walks to (and takes it, or
/// finds it held and stops walking to it), `U3` a holder steps up to a free place ahead, `T3>1` it is
/// sent to slot 1, `N3` it goes back to its pool and comes out for a new journey, `S` the head's
/// customer is served and leaves.
struct Books {
    static constexpr int kSlots = 5;
    static constexpr int kCustomers = 8;

    LineScene scene{kSlots, 3};
    PlainLine plain{kSlots, kCustomers};
    std::vector<CustomerController*> customers;

    Books() {
        for (int i = 0; i < kCustomers; ++i)
            customers.push_back(scene.Customer("C" + std::to_string(i)));
    }
    int SlotIndex(const WaitingLine* slot) const {
        auto it = std::find(scene.slots.begin(), scene.slots.end(), slot);
        return it == scene.slots.end() ? -1 : static_cast<int>(it - scene.slots.begin());
    }
    int Name(const CustomerController* c) const {
        auto it = std::find(customers.begin(), customers.end(), c);
        return it == customers.end() ? -1 : static_cast<int>(it - customers.begin());
    }

    void Play(const std::string& move) {
        const char kind = move[0];
        const int c = move.size() > 1 ? move[1] - '0' : -1;
        CustomerController* real = c >= 0 ? customers[static_cast<std::size_t>(c)] : nullptr;
        if (kind == 'J') {
            plain.SendTo(c, plain.FirstFree());
            scene.Join(real);
        } else if (kind == 'T') {
            const int to = move[3] - '0';
            plain.SendTo(c, to);
            real->SetDestination(scene.slots[static_cast<std::size_t>(to)], true);
        } else if (kind == 'R') {
            const int s = plain.Line(c);
            if (s < 0) return;
            if (plain.Holder(s) < 0 || plain.Holder(s) == c)
                plain.Arrive(c);
            else
                plain.Unlist(s, c);
            WaitingLine* slot = real->CurrentWaitLine();
            if (slot->EnableTarget() || slot->WaitingHuman() == real)
                slot->ArriveHuman(*real);
            else
                slot->RemoveCommingHuman(*real);
        } else if (kind == 'U') {
            const int s = plain.Line(c);
            if (s <= 0 || plain.Holder(s) != c || (plain.Holder(s - 1) >= 0 && plain.Holder(s - 1) != c))
                return; // only a holder with a free place ahead steps up
            plain.Move(s);
            plain.SendTo(c, s - 1);
            real->CurrentWaitLine()->MoveHuman();
            real->SetDestination(scene.slots[static_cast<std::size_t>(s - 1)], true);
        } else if (kind == 'N') {
            plain.NewJourney(c);
            scene.Reuse(real);
        } else if (kind == 'S') {
            plain.Move(0);
            scene.head->MoveHuman();
        }
    }

    /// Where the two disagree, as text; empty when they agree.
    std::string Differences() const {
        std::ostringstream out;
        for (int s = 0; s < kSlots; ++s) {
            const WaitingLine* slot = scene.slots[static_cast<std::size_t>(s)];
            if (Name(slot->WaitingHuman()) != plain.Holder(s))
                out << "slot " << s << " held by " << Name(slot->WaitingHuman()) << ", plainly "
                    << plain.Holder(s) << "; ";
            std::vector<int> walkers;
            for (CustomerController* w : scene.Walkers(slot))
                walkers.push_back(Name(w));
            if (walkers != plain.Walkers(s)) out << "slot " << s << " walkers differ; ";
        }
        for (int c = 0; c < kCustomers; ++c) {
            CustomerController* real = customers[static_cast<std::size_t>(c)];
            if (SlotIndex(real->CurrentWaitLine()) != plain.Line(c))
                out << "customer " << c << " in line at " << SlotIndex(real->CurrentWaitLine())
                    << ", plainly " << plain.Line(c) << "; ";
            const int listed = plain.ListedAt(c);
            const WalkerList* expected =
                listed < 0 ? nullptr : &scene.slots[static_cast<std::size_t>(listed)]->CommingList();
            if (real->WalkerLink().List() != expected)
                out << "customer " << c << " knows the wrong slot it walks to (plainly " << listed << "); ";
        }
        return out.str();
    }
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

/// `n` moves drawn from a fixed seed, every kind of move, every customer.
std::string DrawnMoves(int n, std::uint32_t seed) {
    std::mt19937 draw(seed);
    std::string out;
    for (int i = 0; i < n; ++i) {
        const auto kind = draw() % 10;
        const std::string c = std::to_string(draw() % Books::kCustomers);
        out += kind < 3   ? "J" + c
               : kind < 6 ? "R" + c
               : kind < 7 ? "U" + c
               : kind < 8 ? "T" + c + ">" + std::to_string(draw() % Books::kSlots)
               : kind < 9 ? "N" + c
                          : std::string("S");
        out += ' ';
    }
    return out;
}

} // namespace

TEST(WaitingLineWalkers, TheBooksAgreeWithThePlainRulesMoveByMove) {
    struct Case {
        const char* name;
        std::string moves;
    };
    const Case cases[] = {
        {"a line forms: the first to arrive holds, the rest walk on in order",
         "J0 J1 J2 J3 R2 R0 R3 R1 J4 R4"},
        {"a full line is served and everyone walks up one place",
         "J0 R0 J1 R1 J2 R2 J3 R3 J4 R4 S R2 R1 R3 R4 J0 R0"},
        {"newcomers at a full line crowd its last slot; the first there takes it when it is free",
         "J0 R0 J1 R1 J2 R2 J3 R3 J4 R4 J5 J6 J7 S R6 R5 R7 R1 R2 R3 R4 J5 J7"},
        {"pulled forward twice before arriving, then passed by a newcomer",
         "T1>1 R1 T2>2 R2 U1 R1 S J3 R3 R2"},
        {"holders step up behind a customer sent elsewhere", "J0 R0 J1 R1 J2 R2 J3 R3 T1>4 U2 U3 R2 R3 R1"},
        {"customers go home and come back mid-line, walking or holding",
         "J0 R0 J1 J2 J3 N2 R1 R3 J2 N0 S J4 N4 R2 R4 J4"},
        {"a walker sent to a slot it already walks to keeps its place", "J0 J1 J2 T0>0 R1 T0>1 R0"},
        {"drawn moves, seed 1", DrawnMoves(400, 1)},
        {"drawn moves, seed 2", DrawnMoves(400, 2)},
    };
    for (const Case& k : cases) {
        Books books;
        int step = 0;
        for (const std::string& move : Words(k.moves)) {
            books.Play(move);
            ++step;
            const std::string diff = books.Differences();
            ASSERT_TRUE(diff.empty()) << k.name << ", move " << step << " (" << move << "): " << diff;
        }
    }
}

TEST(WaitingLineWalkers, ACustomerThatGoesHomeMidLineIsOffTheBooks) {
    LineScene s(3, 3);
    CustomerController* a = s.Customer("A");
    CustomerController* b = s.Customer("B");
    s.Join(a);
    s.Join(b);
    ASSERT_EQ(a->WalkerLink().List(), &s.head->CommingList());

    // A gives up on the way and goes back to its pool (as the NPC manager gives a customer back).
    ASSERT_TRUE(s.pool.Return(*a));
    a->Clear();
    EXPECT_EQ(a->WalkerLink().List(), nullptr);
    EXPECT_EQ(s.head->CommingList().size(), 1u) << "only B walks to the head";

    // B ends its journey too: nobody walks to the head any more, at once.
    ASSERT_TRUE(s.pool.Return(*b));
    b->Clear();
    EXPECT_TRUE(s.head->CommingList().empty());

    // A comes out as somebody else and queues again: listed once, behind those listed since.
    ASSERT_EQ(s.pool.Take(), a);
    a->SetHandle(s.pool.HandleOf(*a));
    CustomerController* c = s.Customer("C");
    s.Join(c);
    s.Join(a);
    EXPECT_EQ(s.Walkers(s.head), (std::vector<CustomerController*>{c, a}));
    EXPECT_EQ(s.head->CommingList().size(), 2u);
    EXPECT_TRUE(s.Arrive(c));
    EXPECT_EQ(s.Walkers(s.slots[1]), (std::vector<CustomerController*>{a}));
    EXPECT_EQ(a->WalkerLink().List(), &s.slots[1]->CommingList());
}

TEST(WaitingLineWalkers, AHandleOfAnEarlierJourneyNeverMatches) {
    LineScene s(3, 3);
    CustomerController* a = s.Customer("A");
    CustomerController* b = s.Customer("B");
    s.Join(a);
    ASSERT_TRUE(s.Arrive(a)); // A holds the head
    s.Join(b);                // B walks to slot 1
    const CustomerHandle earlierA = a->Handle();
    const CustomerHandle earlierB = b->Handle();

    // Both come out of the pool again for new journeys without walking anywhere yet.
    s.Reuse(a);
    s.Reuse(b);
    EXPECT_EQ(earlierA.Get(), nullptr);
    EXPECT_FALSE(earlierB == b->Handle());
    EXPECT_EQ(s.head->WaitingHuman(), nullptr) << "the head's holder was the earlier A";
    EXPECT_TRUE(s.slots[1]->CommingList().empty()) << "the earlier B walked there, not this one";
    EXPECT_EQ(b->WalkerLink().List(), nullptr);

    // Joining the same slot, the new B is listed afresh, behind a walker listed in between; the new
    // A does not give up the head the earlier A held.
    CustomerController* c = s.Customer("C");
    c->SetDestination(s.slots[1], true);
    b->SetDestination(s.slots[1], true);
    a->SetDestination(s.slots[1], true);
    EXPECT_EQ(s.Walkers(s.slots[1]), (std::vector<CustomerController*>{c, b, a}));
    s.head->RemoveCommingHuman(*c);
    EXPECT_EQ(c->WalkerLink().List(), &s.slots[1]->CommingList()) << "not walking to the head: kept";
    EXPECT_TRUE(s.head->EnableTarget());
    EXPECT_TRUE(s.head->CommingList().empty()) << "nobody was pulled into the head";
}
