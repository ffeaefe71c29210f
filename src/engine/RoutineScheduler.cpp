/*
 * Resumes coroutines step by step and destroys their frames only when none of them can be on the
 * call stack. Start() and Tick() both go through Resume(), which runs a routine to its next wait;
 * stopping or finishing only sets `ended`, and Reap() does the destroying. The counter `busy_`
 * ties these together: while it is above zero, entries may be appended but not removed, so indices
 * and references held further up the stack stay valid.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"

namespace qel::engine {

// Held by unique_ptr, because the routine's promise points at `context`, which must not move when
// entries_ grows.
struct RoutineScheduler::Entry {
    RoutineId id;
    const void* owner;
    std::string name;
    Routine routine;
    detail::RoutineContext context;
    bool ended = false; // stopped or finished; the frame waits for Reap()
};

// Marks the scheduler as running code that may hold references into its entries.
class RoutineScheduler::BusyScope {
public:
    // A count, not a flag, because a routine may start another: the end of the inner scope must
    // leave the outer one busy.
    explicit BusyScope(RoutineScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { --scheduler_.busy_; }

private:
    RoutineScheduler& scheduler_;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

void RoutineScheduler::SetNow(const FrameTime& now)
{
    now_ = now;
}

RoutineId RoutineScheduler::Start(const void* owner, std::string name, Routine routine)
{
    if (!routine)
        throw std::invalid_argument("RoutineScheduler::Start: the routine \"" + name + "\" is empty");
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, std::move(name), std::move(routine), {}});
    entry->context.now = &now_;
    entry->context.leaf = entry->routine.frame_;
    entry->routine.frame_.promise().context = &entry->context;
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    // Copied before the routine runs, because Reap() frees the entry of a routine that ends on its
    // first run.
    const RoutineId id = started.id;
    Resume(started);
    Reap();
    return id;
}

void RoutineScheduler::Stop(RoutineId id)
{
    StopWhere([id](const Entry& entry) { return entry.id == id; });
}

void RoutineScheduler::StopByName(const void* owner, std::string_view name)
{
    StopWhere([owner, name](const Entry& entry) { return entry.owner == owner && entry.name == name; });
}

void RoutineScheduler::StopAll(const void* owner)
{
    StopWhere([owner](const Entry& entry) { return entry.owner == owner; });
}

// Called from inside a routine, this makes one pass that only marks entries: Reap() can free
// nothing then, and looping on would never end.
void RoutineScheduler::Clear()
{
    // Destructors of locals may start routines again; those are cleared too.
    do
        StopWhere([](const Entry&) { return true; });
    while (busy_ == 0 && !entries_.empty());
}

template <class Predicate>
void RoutineScheduler::StopWhere(Predicate predicate)
{
    for (auto& entry : entries_)
        if (predicate(*entry))
            entry->ended = true;
    Reap();
}

void RoutineScheduler::Tick(const FrameTime& now)
{
    if (busy_ > 0)
        throw std::logic_error("RoutineScheduler::Tick called from inside a routine");
    now_ = now;
    {
        BusyScope busy(*this);
        // Entries started during the tick are appended behind `count` and wait for the next.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            if (!entry.ended && IsDue(entry))
                Resume(entry);
        }
    }
    Reap();
}

bool RoutineScheduler::IsDue(Entry& entry)
{
    auto& context = entry.context;
    // A wait begun earlier in this frame (in Start, Update, a frame system, a continuation) is
    // not over before the next frame.
    if (now_.frame <= context.suspendedIn)
        return false;
    try {
        return context.isOver(now_);
    } catch (...) {
        // The routine counts as due, so that it is resumed with the error in its context instead
        // of the exception leaving Tick().
        context.waitError = std::current_exception();
        return true;
    }
}

void RoutineScheduler::Resume(Entry& entry)
{
    auto frame = entry.routine.frame_;
    {
        BusyScope busy(*this);
        // The old leaf and wait condition are taken out before the resume, because the resumed
        // code may store its next wait in the same context; clearing them afterwards would erase
        // it.
        auto leaf = std::exchange(entry.context.leaf, nullptr);
        entry.context.isOver = nullptr;
        leaf.resume();
    }
    if (!frame.done())
        return;
    entry.ended = true;
    if (auto error = frame.promise().error)
        Log::Error("Routine '{}' failed: {}", entry.name, detail::ExceptionMessage(error));
}

void RoutineScheduler::Reap()
{
    while (busy_ == 0) {
        // The stable partition keeps the start order that Tick() follows, and leaves the ended
        // entries intact for the move below.
        auto firstEnded = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->ended; });
        if (firstEnded == entries_.end())
            return;
        std::vector<std::unique_ptr<Entry>> ended(std::make_move_iterator(firstEnded), std::make_move_iterator(entries_.end()));
        entries_.erase(firstEnded, entries_.end());
        // Destroying a frame runs its locals' destructors, which may stop or start routines.
        BusyScope busy(*this);
        // Routines stopped by these destructors are only marked, since busy_ is above zero here;
        // the next turn of the loop collects them.
        ended.clear();
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& entry) { return entry->id == id && !entry->ended; });
}

std::size_t RoutineScheduler::Count(const void* owner) const
{
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& entry) { return entry->owner == owner && !entry->ended; }));
}

} // namespace qel::engine
