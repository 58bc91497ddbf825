/*
 * Runs tweens on game objects: a request becomes a record, and a step in the frame loop moves that
 * record through its delay, its start and its legs until it ends or is stopped. Records lie in two
 * parallel arrays under one index, `hot` for what a step reads and `cold` for the rest, and an
 * intrusive list per object links its records. A request only queues; start values are read and
 * conflicts settled in the step where the delay runs out. Handlers run inside the step and may
 * start or stop tweens, so code that calls one must look its record up again by index and
 * generation. Requests made during a step wait in `chained` until the main pass is over.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Frame times are sums of floats; a leg or delay this close to its end counts as ended, so a
// 1 s tween stepped by sixtieths does not spill into a 61st frame.
constexpr float kEndSlack = 1e-5f;
// How many records ahead of the one being stepped its object is prefetched.
constexpr std::size_t kPrefetchAhead = 16;

// Only addresses are computed, so a stale one is harmless: a prefetch never faults.
inline void prefetchObject(const GameObject* o, std::uint32_t slot) {
    // A plain step reads the object's flags and parent and writes its local position, which
    // all lie in its first cache line. The handle's slot is read before it, so fetch that too.
    __builtin_prefetch(o, 1);
    // Fetched for reading (0), unlike the object above, which is about to be written (1). The slot
    // number is checked against the table size before an address is formed from it.
    if (slot < detail::gHandleSlotCount) __builtin_prefetch(&detail::gHandleSlots[slot], 0);
}

// Tweens started by finishing ones may start more within the same frame; a chain of
// zero-length tweens must not spin forever.
constexpr std::size_t kMaxChainedStartsPerFrame = 100000;

// What a tween writes. Tweens of the same channel on one object replace each other.
enum class Op : std::uint8_t {
    Position,
    Scale,
    Rotation,
    Shake,
    PunchPosition,
    PunchRotation,
    PunchScale,
    // The value tweens start here and must stay last and together, because isValueOp() tests for
    // them with a single comparison.
    Float,
    Vec2,
    Vec3,
    Color,
};

// To ends at the given value and By adds it to the start. From puts the object at the given value
// during the request and then tweens back to where it was. Value tweens are stored as To.
enum class Verb : std::uint8_t { To, From, By };

// Waiting lasts from the request until begin() succeeds, even with no delay, so a Waiting tween
// has not yet read its start values or replaced anything.
enum class Phase : std::uint8_t { Free, Waiting, Running };

enum Flag : std::uint8_t {
    kLocal = 1u << 0,
    kReverse = 1u << 1,  // a ping-pong on its way back
    kFresh = 1u << 2,    // requested since the last step
    kChained = 1u << 3,  // requested during a step: started after the main pass
    kHasUpdate = 1u << 4,
    kHasComplete = 1u << 5,
    kUnscaled = 1u << 6,  // stepped in real time, through a pause
    // Flags that keep a running tween out of stepPlainly(). kHasComplete is not among them:
    // completion matters only at the end of a leg, and stepPlainly() already hands those steps
    // over.
    kSlowPath = kFresh | kChained | kHasUpdate,
};

bool isValueOp(Op op) {
    return op >= Op::Float;
}

// Groups the operations as callers name them. The three punches share one kind, so stopping
// TweenKind::Punch takes all three, while begin() compares Op and lets a punch of position run
// beside a punch of scale.
TweenKind kindOf(Op op) {
    switch (op) {
        case Op::Position:
            return TweenKind::Move;
        case Op::Scale:
            return TweenKind::Scale;
        case Op::Rotation:
            return TweenKind::Rotate;
        case Op::Shake:
            return TweenKind::Shake;
        case Op::PunchPosition:
        case Op::PunchRotation:
        case Op::PunchScale:
            return TweenKind::Punch;
        case Op::Float:
        case Op::Vec2:
        case Op::Vec3:
        case Op::Color:
            return TweenKind::PlainValue;
    }
    return TweenKind::PlainValue;
}

// Stepped every frame; kept small so 64 k of them stream through the cache.
struct Hot {
    // Only a hint of where the object lives, for prefetching: the handle is what is trusted.
    const GameObject* lastSeen = nullptr;
    // The slot also indexes State::objects, where the head of the object's list is kept.
    std::uint32_t slot = 0;  // the object's handle
    std::uint32_t generation = 0;
    // A delay of 0.5 starts this at -0.5. At the end of a leg the whole legs are subtracted and
    // the remainder carries over into the next one.
    float elapsed = 0.0f;  // into the current leg; below 0 while the delay runs
    float duration = 0.0f;
    Phase phase = Phase::Free;
    Op op = Op::Position;
    Ease ease = Ease::EaseOutExpo;
    LoopType loop = LoopType::None;
    // Axes to write, bit 0 for x to bit 2 for z; 7 means all three and lets the writers skip
    // reading the current value back. Value tweens leave it at 0.
    std::uint8_t mask = 0;
    std::uint8_t flags = 0;
    glm::vec3 from{0.0f};  // colours keep their alpha in the request
    glm::vec3 to{0.0f};    // shakes and punches: the amount
};

// The request as asked for: compared to tell identical requests apart from new ones.
struct Request {
    Op op = Op::Position;
    Verb verb = Verb::To;
    std::uint8_t mask = 0;
    bool local = false;
    bool unscaled = false;
    Ease ease = Ease::EaseOutExpo;
    LoopType loop = LoopType::None;
    bool callbacks = false;
    glm::vec4 a{0.0f};  // target or amount; value tweens: the start value
    glm::vec4 b{0.0f};  // value tweens: the end value; "from" moves: where the object returns to
    float time = 0.0f;
    float speed = 0.0f;
    float delay = 0.0f;
    std::uint32_t onComplete = 0;  // interned names, 0 for none
    std::uint32_t onUpdate = 0;
    Handle<GameObject> completeTarget;
    Handle<GameObject> updateTarget;

    // True when both requests ask for exactly the same thing; begin() then drops the new one and
    // lets the running one go on. Floats are compared exactly, so a target that differs by a
    // rounding error counts as a new request.
    bool sameAs(const Request& o) const {
        // C++ callbacks cannot be compared, so such a request is always a new one.
        if (callbacks || o.callbacks) return false;
        return op == o.op && verb == o.verb && mask == o.mask && local == o.local &&
               unscaled == o.unscaled && ease == o.ease && loop == o.loop && a == o.a && b == o.b &&
               time == o.time && speed == o.speed && delay == o.delay &&
               onComplete == o.onComplete && onUpdate == o.onUpdate &&
               completeTarget == o.completeTarget && updateTarget == o.updateTarget;
    }
};

// Touched when a tween starts, ends or is looked up, not every frame.
struct Cold {
    Request request;
    std::function<void()> completed;
    std::function<void(const Value&)> updated;
    // Links are record indices, -1 at either end. They are signed so that the walks can test for
    // the end with `j >= 0`.
    std::int32_t prev = -1;  // the object's list of tweens
    std::int32_t next = -1;
    // Raised each time the record is freed, which makes older TweenIds stale. It is unrelated to
    // Hot::generation, which belongs to the object's handle.
    std::uint32_t generation = 1;  // of the record, for TweenId
    // Tells which of two tweens was asked for later. The record index cannot, since freed records
    // are reused in any order.
    std::uint64_t serial = 0;      // request order
    // The pass in which the tween began, 0 until then. Passes count from 1, so a waiting tween
    // never looks as if it had started in the current one.
    std::uint64_t startPass = 0;
    double requestedAt = 0.0;  // world time of the request, unscaled for unscaled tweens
};

// A link of an object's list that is set (not -1), as an index into the records.
std::size_t linkIndex(std::int32_t link) {
    return static_cast<std::size_t>(link);
}

// The head of an object's list of tweens, indexed by the object's handle slot.
struct ObjectEntry {
    // Must match the object's handle generation for `head` to mean anything; a mismatch says the
    // list was left by an earlier object in the same slot.
    std::uint32_t generation = 0;
    std::int32_t head = -1;
};

// A tween requested during a step. The generation is kept beside the index because a later handler
// may stop the tween, and its record may be reused, before its turn comes.
struct Chained {
    std::uint32_t index;
    std::uint32_t generation;
    float carry;  // time left of the frame when it was requested
};

// Handler names, stored once: starting a tween with a known name allocates nothing.
class NameTable {
public:
    // Ids are positions counted from 1, so that 0 can mean no handler: the first name gets 1, the
    // second 2, and asking for the first again gives 1. Names are never removed.
    std::uint32_t intern(std::string_view name) {
        if (name.empty()) return 0;
        if (auto it = ids_.find(name); it != ids_.end()) return it->second;
        strings_.emplace_back(name);
        const auto id = static_cast<std::uint32_t>(strings_.size());
        // The key has to view the stored copy. The caller's `name` may refer to a string that is
        // gone after the request.
        ids_.emplace(strings_.back(), id);
        return id;
    }
    // The id must not be 0; both callers test for that first. The view stays valid during a
    // handler that interns further names, because the deque leaves its strings in place.
    std::string_view view(std::uint32_t id) const { return strings_[id - 1]; }

private:
    std::deque<std::string> strings_;  // a deque never moves its strings, so the views hold
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

glm::vec4 widen(const glm::vec3& v) {
    return {v, 0.0f};
}
glm::vec3 narrow(const glm::vec4& v) {
    return {v.x, v.y, v.z};
}

// Takes the masked axes from `value` and the others from `base`. With mask 2, base (1, 2, 3) and
// value (0, 9, 0) give (1, 9, 3).
glm::vec3 withAxes(glm::vec3 base, const glm::vec3& value, std::uint8_t mask) {
    for (int k = 0; k < 3; ++k) {
        if ((mask >> k) & 1) base[k] = value[k];
    }
    return base;
}

// The turn from `from` to `to` degrees the short way round, in [-180, 180).
float shortestTurn(float from, float to) {
    // From 350 to 10: fmod(-160, 360) is -160, the next line makes it 200, and subtracting 180
    // gives a turn of 20. An exact half turn, 0 to 180, comes out as -180.
    float d = std::fmod(to - from + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so a negative remainder has to be lifted into [0,
    // 360) before the 180 is taken off again.
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

// Turns the four floats every operation works in back into the type the caller tweened. The
// transform operations fall to the default and pass their handlers an empty Value.
Value valueOf(Op op, const glm::vec4& v) {
    switch (op) {
        case Op::Float:
            return v.x;
        case Op::Vec2:
            return glm::vec2(v.x, v.y);
        case Op::Vec3:
            return glm::vec3(v.x, v.y, v.z);
        case Op::Color:
            return Color{v.x, v.y, v.z, v.w};
        default:
            return {};
    }
}

}  // namespace

struct Tweens::State {
    explicit State(World& w) : world(&w) {}

    World* world;
    int hook = 0;
    // Index i here and in `cold` is the same tween. Both grow together in add() and never shrink,
    // so an index stays in range, but growth moves the records and ends any reference held across
    // a handler call.
    std::vector<Hot> hot;
    std::vector<Cold> cold;
    // Indices of the records whose phase is Free, used last in, first out.
    std::vector<std::uint32_t> free;
    std::vector<ObjectEntry> objects;
    std::vector<Chained> chained;
    NameTable names;
    // Tweens that are waiting or running. add() counts up and freeRecord() counts down, and
    // nothing else touches it.
    std::size_t active = 0;
    std::uint64_t serial = 0;
    std::uint64_t pass = 0;
    bool inPass = false;
    // Time of the frame left over when a completion handler runs. add() copies it into the chained
    // request; outside completion handlers it is 0, so a tween started by a per-step handler
    // begins with no time.
    float carry = 0.0f;

    // Goes through the handle rather than `lastSeen`, which may point at an object destroyed
    // since. Callers treat null as the object being gone.
    static GameObject* resolve(const Hot& h) {
        return static_cast<GameObject*>(detail::resolveHandle(h.slot, h.generation));
    }

    // Checks the index first, so a default TweenId, whose index is the largest possible, is
    // rejected before any record is read. The generation then tells this tween from a later one in
    // the same record.
    bool alive(std::uint32_t i, std::uint32_t generation) const {
        return i < hot.size() && hot[i].phase != Phase::Free && cold[i].generation == generation;
    }

    // ---- the per-object lists

    const ObjectEntry* entryOf(const GameObject& o) const {
        const std::uint32_t slot = o.handleSlot();
        if (slot >= objects.size() || objects[slot].generation != o.handleGeneration()) {
            // No list was ever made for this object, or the one in its slot belongs to an earlier
            // object.
            return nullptr;
        }
        return &objects[slot];
    }

    // Returns the object's list entry, making it valid for this object first. It may resize
    // `objects`, so references into that vector do not survive the call.
    ObjectEntry& claimEntry(const GameObject& o) {
        const std::uint32_t slot = o.handleSlot();
        if (slot >= objects.size())
            objects.resize(std::max<std::size_t>(slot + 1, objects.size() * 2));
        ObjectEntry& e = objects[slot];
        if (e.generation != o.handleGeneration()) {
            // The slot belonged to an object destroyed since; its tweens go with it.
            for (std::int32_t j = e.head; j >= 0;) {
                Cold& c = cold[linkIndex(j)];
                const std::int32_t next = c.next;
                c.prev = c.next = -1;
                // No unlinking through release() here: the whole list is abandoned, and its head
                // is reset below once each record has been freed.
                freeRecord(static_cast<std::uint32_t>(j));
                j = next;
            }
            e.generation = o.handleGeneration();
            e.head = -1;
        }
        return e;
    }

    // Ends a record that is already out of its object's list. Dropping the callbacks here also
    // releases whatever they captured.
    void freeRecord(std::uint32_t i) {
        Hot& h = hot[i];
        Cold& c = cold[i];
        h.phase = Phase::Free;
        c.completed = nullptr;
        c.updated = nullptr;
        // Skips 0 when the counter wraps, because a TweenId with generation 0 reads as no tween at
        // all.
        if (++c.generation == 0) c.generation = 1;
        free.push_back(i);
        --active;
    }

    // Unlinks a tween and frees its record without calling any handler, so a stopped or replaced
    // tween never reports completion.
    void release(std::uint32_t i) {
        Hot& h = hot[i];
        Cold& c = cold[i];
        if (c.prev >= 0) {
            // A tween with a predecessor is bypassed through it. One without is the head of the
            // list, and the head is moved on only if the entry still belongs to the same object.
            cold[linkIndex(c.prev)].next = c.next;
        } else if (h.slot < objects.size() && objects[h.slot].generation == h.generation) {
            objects[h.slot].head = c.next;
        }
        if (c.next >= 0) cold[linkIndex(c.next)].prev = c.prev;
        c.prev = c.next = -1;
        freeRecord(i);
    }

    // ---- requests

    TweenId add(GameObject& object, const Request& request, TweenParams&& params) {
        // Handles and times are only meaningful within one world, and the step reads the clock and
        // random numbers of this one.
        assert(&object.world() == world && "tween of an object of another world");
        std::uint32_t i;
        if (free.empty()) {
            i = static_cast<std::uint32_t>(hot.size());
            hot.emplace_back();
            cold.emplace_back();
            // Room for every record to be free at once, so that freeRecord() never has to
            // allocate.
            if (free.capacity() < hot.capacity()) free.reserve(hot.capacity());
        } else {
            i = free.back();
            free.pop_back();
        }
        Hot& h = hot[i];
        Cold& c = cold[i];
        // Read before the record is put to use; it was already raised when the previous tween was
        // freed, so the id returned below is new.
        const std::uint32_t generation = c.generation;
        h = Hot{};
        h.lastSeen = &object;
        h.slot = object.handleSlot();
        h.generation = object.handleGeneration();
        h.phase = Phase::Waiting;
        h.op = request.op;
        h.ease = request.ease;
        h.loop = request.loop;
        h.mask = request.mask;
        // A negative delay counts as none, so the clock never starts past the beginning of the
        // tween.
        h.elapsed = -std::max(0.0f, request.delay);
        // Outside a step the tween is fresh and the next main pass picks it up. During a step it
        // is chained, and the main pass skips it even if it reuses an index that pass has yet to
        // reach.
        h.flags = static_cast<std::uint8_t>((request.local ? kLocal : 0) |
                                            (request.unscaled ? kUnscaled : 0) |
                                            (inPass ? kChained : kFresh));
        if (request.onUpdate != 0 || params.updated) h.flags |= kHasUpdate;
        if (request.onComplete != 0 || params.completed) h.flags |= kHasComplete;
        c.request = request;
        c.completed = std::move(params.completed);
        c.updated = std::move(params.updated);
        c.serial = ++serial;
        c.startPass = 0;
        // Must be read from the same clock that update() later subtracts it from, which depends on
        // whether the tween is unscaled.
        c.requestedAt = request.unscaled ? world->time().unscaledTime : world->time().time;

        ObjectEntry& e = claimEntry(object);
        c.prev = -1;
        // New tweens go to the front of the list, which needs no walk to the end.
        c.next = e.head;
        if (e.head >= 0) cold[linkIndex(e.head)].prev = static_cast<std::int32_t>(i);
        e.head = static_cast<std::int32_t>(i);
        ++active;
        // The list entry carries the time left at this moment, since `carry` will have changed by
        // the time the chained tweens are started.
        if (inPass) chained.push_back({i, generation, carry});
        return TweenId{i, generation};
    }

    // Copies the settings into a form that can be compared and kept. It must run before the
    // parameters are moved into add(), as it looks at whether callbacks are set, and it interns
    // the handler names while the caller's strings are still readable.
    Request requestOf(GameObject& object, Op op, Verb verb, const glm::vec4& a, const glm::vec4& b,
                      std::uint8_t mask, const TweenParams& p) {
        Request r;
        r.op = op;
        r.verb = verb;
        r.mask = mask;
        r.local = p.local;
        r.unscaled = p.unscaled;
        r.ease = p.ease;
        r.loop = p.loop;
        r.callbacks = static_cast<bool>(p.completed) || static_cast<bool>(p.updated);
        r.a = a;
        r.b = b;
        r.time = p.time;
        r.speed = p.speed;
        r.delay = p.delay;
        r.onComplete = names.intern(p.onComplete);
        r.onUpdate = names.intern(p.onUpdate);
        // An explicit target that is the object itself asks for the same as none.
        r.completeTarget = p.onCompleteTarget ? p.onCompleteTarget : &object;
        r.updateTarget = p.onUpdateTarget ? p.onUpdateTarget : &object;
        return r;
    }

    // Shared by all the transform operations. The object itself is changed here only for From; the
    // others leave it alone until the first step.
    TweenId transformTween(GameObject& object, Op op, Verb verb, const Axes& axes,
                           TweenParams&& p) {
        glm::vec4 back{0.0f};
        if (verb == Verb::From) {
            // Out to the given value at once; the tween brings it back once its delay is over.
            Transform& t = object.transform();
            if (op == Op::Scale) {
                // Remembers the full vector before the object is displaced. It travels in
                // Request::b, and readStart() uses it as the end of the tween.
                back = widen(t.localScale());
                t.setLocalScale(withAxes(t.localScale(), axes.value(), axes.mask()));
            } else {
                const glm::vec3 now = p.local ? t.localPosition() : t.position();
                back = widen(now);
                const glm::vec3 out = withAxes(now, axes.value(), axes.mask());
                if (p.local) {
                    t.setLocalPosition(out);
                } else {
                    t.setPosition(out);
                }
            }
        }
        const Request r = requestOf(object, op, verb, widen(axes.value()), back, axes.mask(), p);
        return add(object, r, std::move(p));
    }

    // The mask is 0 because a value tween writes nothing to the object: its value reaches the
    // caller only through the per-step handlers.
    TweenId valueTween(GameObject& object, Op op, const glm::vec4& from, const glm::vec4& to,
                       TweenParams&& p) {
        const Request r = requestOf(object, op, Verb::To, from, to, 0, p);
        return add(object, r, std::move(p));
    }

    // ---- stepping

    // `dt` steps the tweens in scaled time, `realDt` those asked for unscaled.
    void update(float dt, float realDt) {
        assert(!inPass && "tweens stepped from inside a tween handler");
        // A pause holds everything in scaled time, delays and fresh requests included.
        if (!(dt > 0.0f) && !(realDt > 0.0f)) return;
        ++pass;
        inPass = true;
        // Fixed before the loop: records that handlers append lie beyond it and are left to the
        // chained list.
        const std::size_t n = hot.size();
        for (std::size_t k = 0; k < n; ++k) {
            // The objects are scattered over the heap; asking for them a few records ahead
            // hides most of the wait.
            if (k + kPrefetchAhead < n) {
                const Hot& ahead = hot[k + kPrefetchAhead];
                prefetchObject(ahead.lastSeen, ahead.slot);
            }
            Hot& h = hot[k];
            const bool unscaled = (h.flags & kUnscaled) != 0;
            const float hdt = unscaled ? realDt : dt;
            // During a pause this holds back the scaled tweens while the unscaled ones go on.
            if (!(hdt > 0.0f)) continue;
            if (h.phase == Phase::Running && !(h.flags & kSlowPath) && stepPlainly(h, hdt))
                continue;
            // Free records stay in the array as gaps. Chained ones wait for the loop below, so
            // they are not stepped twice in one frame.
            if (h.phase == Phase::Free || (h.flags & kChained)) continue;
            float advanceBy = hdt;
            if (h.flags & kFresh) {
                // Only the part of the frame since the request counts: one made in this
                // frame's updates starts from nothing, one made before the frame gets all of it.
                h.flags &= static_cast<std::uint8_t>(~kFresh);
                const double now = unscaled ? world->time().unscaledTime : world->time().time;
                // With steps of 0.016, a tween requested at this frame's time gets 0 and shows its
                // start value, while one requested a frame ago gets the full 0.016. The upper
                // bound keeps a request held over several frames from jumping ahead.
                advanceBy = std::clamp(static_cast<float>(now - cold[k].requestedAt), 0.0f, hdt);
            }
            advance(static_cast<std::uint32_t>(k), advanceBy);
        }
        // Requested by handlers during this step: they start with whatever time of the frame
        // was left when they were asked for, and may request more in turn.
        for (std::size_t k = 0; k < chained.size(); ++k) {
            // Copied, because advance() may run handlers that add to `chained` and move its
            // elements. For the same reason the loop asks for the size each time round.
            const Chained c = chained[k];
            if (!alive(c.index, c.generation)) continue;
            hot[c.index].flags &= static_cast<std::uint8_t>(~kChained);
            // A scaled tween chained from an unscaled one during a pause waits for the game.
            const bool held = !(hot[c.index].flags & kUnscaled) && !(dt > 0.0f);
            if (held || k >= kMaxChainedStartsPerFrame) {
                // Turns it into an ordinary fresh request, which the next pass that moves its
                // clock will start.
                hot[c.index].flags |= kFresh;
                continue;
            }
            // If a 1 s tween ends at 1.01, the tween its completion handler starts is already 0.01
            // s in, so a chain of tweens does not lose time at each link.
            advance(c.index, c.carry);
        }
        chained.clear();
        inPass = false;
    }

    // The common case, kept apart so the 64 k-tween frame stays lean: a running tween with no
    // per-step handler in the middle of a leg. False when it needs the full treatment.
    bool stepPlainly(Hot& h, float dt) {
        GameObject* object = resolve(h);
        // An inactive or dying object is left to advance(), which holds the tween in the first
        // case and releases it in the second.
        if (object == nullptr || object->isDestroying() || !object->activeInHierarchy()) {
            return false;
        }
        const float elapsed = h.elapsed + dt;
        // Tested before the new time is stored: on false the record is unchanged, and advance()
        // adds the same time once. A duration of 0 always ends up here.
        if (!(elapsed < h.duration - kEndSlack)) return false;
        h.elapsed = elapsed;
        float p = elapsed / h.duration;
        if (h.flags & kReverse) p = 1.0f - p;
        if (h.op == Op::Position && h.mask == 7) {
            const glm::vec3 v = glm::mix(h.from, h.to, ease(h.ease, p));
            Transform& t = object->transform();
            // Without a parent, local and world position are the same, so the cheaper local write
            // serves both.
            if ((h.flags & kLocal) || object->parent() == nullptr) {
                t.setLocalPosition(v);
            } else {
                t.setPosition(v);
            }
        } else {
            // The index is recovered from the record's place in the array, because apply() needs
            // it to reach the cold half.
            apply(static_cast<std::uint32_t>(&h - hot.data()), *object, p);
        }
        return true;
    }

    // Takes one tween through its delay, its start and its step for `t` seconds. Handlers may run
    // inside step(), after which the record may be free, reused or moved, so nothing here touches
    // it afterwards.
    void advance(std::uint32_t i, float t) {
        Hot& h = hot[i];
        GameObject* object = resolve(h);
        if (object == nullptr || object->isDestroying()) {
            release(i);
            return;
        }
        // A tween of an inactive object stands still, delay included, and goes on from the same
        // point when the object is active again.
        if (!object->activeInHierarchy()) return;
        if (h.phase == Phase::Waiting) {
            h.elapsed += t;
            if (h.elapsed < -kEndSlack) return;
            // What is left after the delay goes into the tween: with 0.01 s of delay to go and a
            // step of 0.016, it starts 0.006 s in.
            t = std::max(0.0f, h.elapsed);
            if (!begin(i, *object)) return;
        }
        step(i, *object, t);
    }

    // The delay is over: settle conflicts, then read where the tween starts from.
    bool begin(std::uint32_t i, GameObject& object) {
        Hot& h = hot[i];
        Cold& c = cold[i];
        if (!isValueOp(h.op)) {
            for (std::int32_t j = objects[h.slot].head; j >= 0;) {
                // Read first, because releasing record j clears its links.
                const std::int32_t next = cold[linkIndex(j)].next;
                const auto uj = static_cast<std::uint32_t>(j);
                if (uj != i && hot[uj].phase == Phase::Running && hot[uj].op == h.op) {
                    const Cold& other = cold[uj];
                    // A newer request that already started this frame wins over an older one.
                    const bool newerStarted = other.startPass == pass && other.serial > c.serial;
                    if (other.request.sameAs(c.request) || newerStarted) {
                        release(i);
                        return false;
                    }
                    release(uj);
                }
                j = next;
            }
        }
        h.phase = Phase::Running;
        h.elapsed = 0.0f;
        c.startPass = pass;
        // Read only now, after a replaced tween has been released, so the new one sets out from
        // wherever the old one left the object.
        readStart(h, c.request, object);
        const Request& r = c.request;
        // A distance of 10 at speed 4 takes 2.5 s. If there is no distance to cover the duration
        // is 0, and step() ends the leg at once.
        if (r.speed > 0.0f) {
            h.duration = distance(h, r) / r.speed;
        } else {
            h.duration = std::max(0.0f, r.time);
        }
        return true;
    }

    // Fills in `from` and `to` from the object's present state. Axes outside the mask get equal
    // ends, or an amount of 0 for shakes and punches, so they add nothing to the distance that
    // speed is measured by.
    static void readStart(Hot& h, const Request& r, GameObject& object) {
        const Transform& t = object.transform();
        const bool local = h.flags & kLocal;
        switch (h.op) {
            case Op::Position:
            case Op::Scale: {
                const glm::vec3 now = h.op == Op::Scale ? t.localScale()
                                      : local           ? t.localPosition()
                                                        : t.position();
                h.from = (now);
                if (r.verb == Verb::To) {
                    // Request::a is the target here. For From it holds the displaced value,
                    // already applied at the request, so the branch below reads the way back from
                    // `b`.
                    h.to = (withAxes(now, narrow(r.a), r.mask));
                } else if (r.verb == Verb::From) {
                    h.to = (withAxes(now, narrow(r.b), r.mask));
                } else {
                    h.to = (now + withAxes(glm::vec3(0.0f), narrow(r.a), r.mask));
                }
                break;
            }
            case Op::Rotation: {
                const glm::vec3 now = local ? t.localEulerAngles() : t.eulerAngles();
                glm::vec3 end = now;
                for (int k = 0; k < 3; ++k) {
                    if (!((r.mask >> k) & 1u)) continue;
                    // By keeps the full amount, so 720 really turns twice. To takes the short way:
                    // from 350 to 10 the end becomes 370, not 10, and the interpolation passes
                    // through 360.
                    end[k] = r.verb == Verb::By ? now[k] + r.a[k]
                                                : now[k] + shortestTurn(now[k], r.a[k]);
                }
                h.from = (now);
                h.to = (end);
                break;
            }
            case Op::Shake:
            case Op::PunchPosition:
                // For these `from` is the rest value that the motion returns to and `to` is an
                // amplitude, not an end point.
                h.from = (local ? t.localPosition() : t.position());
                h.to = (withAxes(glm::vec3(0.0f), narrow(r.a), r.mask));
                break;
            case Op::PunchRotation:
                h.from = (local ? t.localEulerAngles() : t.eulerAngles());
                h.to = (withAxes(glm::vec3(0.0f), narrow(r.a), r.mask));
                break;
            case Op::PunchScale:
                h.from = (t.localScale());
                h.to = (withAxes(glm::vec3(0.0f), narrow(r.a), r.mask));
                break;
            case Op::Float:
            case Op::Vec2:
            case Op::Vec3:
            case Op::Color:
                h.from = narrow(r.a);
                h.to = narrow(r.b);
                break;
        }
    }

    // Length used to turn a speed into a duration, in the units of the operation. The fourth
    // component comes from the request, so a colour's alpha counts towards its distance.
    static float distance(const Hot& h, const Request& r) {
        const glm::vec4 d = glm::vec4(h.to, r.b.w) - glm::vec4(h.from, r.a.w);
        switch (h.op) {
            case Op::Shake:
            case Op::PunchPosition:
            case Op::PunchRotation:
            case Op::PunchScale:
                // A shake or punch ends where it began, so its amplitude stands in for the
                // distance.
                return glm::length(h.to);
            case Op::Float:
                return std::abs(d.x);
            case Op::Vec2:
                return glm::length(glm::vec2(d.x, d.y));
            case Op::Color:
                return glm::length(d);
            default:
                return glm::length(narrow(d));
        }
    }

    // Moves a running tween on by `t`, either within its leg or over its end. The duration is
    // tested first, since the progress is a division by it.
    void step(std::uint32_t i, GameObject& object, float t) {
        Hot& h = hot[i];
        h.elapsed += t;
        if (h.duration > 0.0f && h.elapsed < h.duration - kEndSlack) {
            float p = h.elapsed / h.duration;
            if (h.flags & kReverse) p = 1.0f - p;
            // The value is written before the handler is told, so the handler finds the object
            // already moved.
            const glm::vec4 v = apply(i, object, p);
            if (h.flags & kHasUpdate) notifyUpdate(i, h.op, v);
            return;
        }
        if (h.loop == LoopType::None) {
            finish(i, object);
        } else {
            endLeg(i, object);
        }
    }

    // Writes the exact end, tells the per-step handler, frees the record and only then reports
    // completion. A completion handler therefore sees this tween as finished and can start the
    // next one on the same object without a conflict.
    void finish(std::uint32_t i, GameObject& object) {
        const std::uint32_t generation = cold[i].generation;
        // Taken before any handler runs, because a handler may free the record or make the arrays
        // grow.
        const float spare = std::max(0.0f, hot[i].elapsed - hot[i].duration);
        const Op op = hot[i].op;
        // ease() gives exactly 1 here, or 0 for a punch, so the object ends on its target or back
        // at its rest value.
        const glm::vec4 v = apply(i, object, 1.0f);
        if (hot[i].flags & kHasUpdate) {
            notifyUpdate(i, op, v);
            // The handler may have stopped the tween or destroyed the object. Either way
            // completion is not reported, and a record that is still alive is released.
            if (!alive(i, generation) || object.isDestroying()) {
                if (alive(i, generation)) release(i);
                return;
            }
        }
        Cold& c = cold[i];
        // Everything the call needs is taken out first: release() clears the callbacks, and the
        // record may be reused by a tween the handler starts.
        std::function<void()> completed = std::move(c.completed);
        const std::uint32_t name = c.request.onComplete;
        const Handle<GameObject> target = c.request.completeTarget;
        release(i);
        notifyComplete(name, target, completed, spare);
    }

    // Ends one or more legs of a looping tween. However many legs fit into the step, the object is
    // placed at the end of the last one and each handler kind is notified once.
    void endLeg(std::uint32_t i, GameObject& object) {
        Hot& h = hot[i];
        float legs = 1.0f;
        if (h.duration > 0.0f) {
            // An elapsed time of 2.5 with a 1 s leg gives 2 legs and leaves 0.5 for the next. The
            // lower bound of 1 covers a quotient that rounds to just under 1.
            legs = std::max(1.0f, std::floor((h.elapsed + kEndSlack) / h.duration));
            h.elapsed = std::max(0.0f, h.elapsed - legs * h.duration);
        } else {
            // A leg without length ends once per step instead of looping here without end.
            h.elapsed = 0.0f;
        }
        float endAt = 1.0f;
        if (h.loop == LoopType::PingPong) {
            const bool wasReverse = h.flags & kReverse;
            // Going forward with 2 legs, the second ran backwards: the end is 0 and the direction
            // stays forward. With 1 leg the end is 1 and the direction flips.
            const bool oddLegs = std::fmod(legs, 2.0f) >= 1.0f;
            // The last leg of this frame ran backwards if the first did and an odd number ran.
            const bool lastReverse = wasReverse == oddLegs;
            endAt = lastReverse ? 0.0f : 1.0f;
            if (oddLegs) h.flags ^= kReverse;
        }
        const Op op = h.op;
        const float spare = h.elapsed;
        const glm::vec4 v = apply(i, object, endAt);
        // Past this point handlers run, so `h` must not be used after the first of them; the code
        // below goes back to `hot[i]`.
        if (!(h.flags & (kHasUpdate | kHasComplete))) return;
        const std::uint32_t generation = cold[i].generation;
        if (h.flags & kHasUpdate) {
            notifyUpdate(i, op, v);
            // A tween whose object is being destroyed is left in place here; the next step that
            // reaches it releases it.
            if (!alive(i, generation) || object.isDestroying()) return;
        }
        if (!(hot[i].flags & kHasComplete)) return;
        Cold& c = cold[i];
        // Moved out for the call: the handler may stop this very tween.
        std::function<void()> completed = std::move(c.completed);
        const std::uint32_t name = c.request.onComplete;
        const Handle<GameObject> target = c.request.completeTarget;
        notifyComplete(name, target, completed, spare);
        // Put back for the next leg, unless the tween is gone or its record now belongs to
        // another. `cold` is indexed anew because the handler may have made it grow.
        if (alive(i, generation) && !cold[i].completed) cold[i].completed = std::move(completed);
    }

    // Writes the tween's value at progress p (0..1 along the leg) and returns it.
    glm::vec4 apply(std::uint32_t i, GameObject& object, float p) {
        Hot& h = hot[i];
        Transform& t = object.transform();
        const bool local = h.flags & kLocal;
        switch (h.op) {
            case Op::Position: {
                // Curves that overshoot give a factor outside 0 to 1, and the mix then goes past
                // the ends as intended.
                const glm::vec3 v = glm::mix(h.from, h.to, ease(h.ease, p));
                writePosition(t, v, h.mask, local);
                return widen(v);
            }
            case Op::Scale: {
                const glm::vec3 v = glm::mix(h.from, h.to, ease(h.ease, p));
                t.setLocalScale(h.mask == 7 ? v : withAxes(t.localScale(), v, h.mask));
                return widen(v);
            }
            case Op::Rotation: {
                const glm::vec3 v = glm::mix(h.from, h.to, ease(h.ease, p));
                writeEuler(t, v, h.mask, local);
                return widen(v);
            }
            case Op::Shake: {
                glm::vec3 v = h.from;
                // The strength fades as the curve rises: with a linear ease, an amount of 2 and p
                // at 0.25, each axis strays by up to 1.5. Once nothing is left the object sits at
                // its rest position.
                const float left = 1.0f - ease(h.ease, p);
                if (left > 0.0f) {
                    Random& random = world->random();
                    // Draws three numbers whatever the mask is, so the random sequence does not
                    // depend on which axes are shaken.
                    for (int k = 0; k < 3; ++k)
                        v[k] += h.to[k] * left * random.range(-1.0f, 1.0f);
                }
                writePosition(t, v, h.mask, local);
                return widen(v);
            }
            case Op::PunchPosition: {
                // The punch curve is fixed and the requested ease is not used. Its first swing
                // reaches 1, so `to` is the largest displacement.
                const glm::vec3 v = h.from + h.to * ease(Ease::Punch, p);
                writePosition(t, v, h.mask, local);
                return widen(v);
            }
            case Op::PunchRotation: {
                const glm::vec3 v = h.from + h.to * ease(Ease::Punch, p);
                writeEuler(t, v, h.mask, local);
                return widen(v);
            }
            case Op::PunchScale: {
                const glm::vec3 v = h.from + h.to * ease(Ease::Punch, p);
                t.setLocalScale(h.mask == 7 ? v : withAxes(t.localScale(), v, h.mask));
                return widen(v);
            }
            case Op::Float:
            case Op::Vec2:
            case Op::Vec3:
            case Op::Color: {
                // Only value tweens touch the cold half on each step, to fetch the fourth
                // component that `from` and `to` have no room for.
                const Request& r = cold[i].request;
                return glm::mix(glm::vec4(h.from, r.a.w), glm::vec4(h.to, r.b.w), ease(h.ease, p));
            }
        }
        return widen(h.from);
    }

    // With a partial mask the other axes are read back at each write, so whatever else moves the
    // object along them keeps its effect.
    static void writePosition(Transform& t, const glm::vec3& v, std::uint8_t mask, bool local) {
        if (local) {
            t.setLocalPosition(mask == 7 ? v : withAxes(t.localPosition(), v, mask));
        } else {
            t.setPosition(mask == 7 ? v : withAxes(t.position(), v, mask));
        }
    }

    static void writeEuler(Transform& t, const glm::vec3& v, std::uint8_t mask, bool local) {
        if (local) {
            t.setLocalEulerAngles(mask == 7 ? v : withAxes(t.localEulerAngles(), v, mask));
        } else {
            t.setEulerAngles(mask == 7 ? v : withAxes(t.eulerAngles(), v, mask));
        }
    }

    // Calls the named handler, then the C++ callback. The value is made beforehand, and the record
    // is checked by generation after each call.
    void notifyUpdate(std::uint32_t i, Op op, const glm::vec4& v) {
        const std::uint32_t generation = cold[i].generation;
        const Value value = valueOf(op, v);
        if (const std::uint32_t name = cold[i].request.onUpdate; name != 0) {
            if (GameObject* target = cold[i].request.updateTarget.get()) {
                target->sendMessage(names.view(name), value);
            }
            // The message may have stopped the tween, and its callback must then not run.
            if (!alive(i, generation)) return;
        }
        if (!cold[i].updated) return;
        // Moved out for the call: the handler may stop this very tween.
        std::function<void(const Value&)> updated = std::move(cold[i].updated);
        updated(value);
        if (alive(i, generation) && !cold[i].updated) cold[i].updated = std::move(updated);
    }

    // Works only on copies and on a callback the caller holds, because finish() has already
    // released the record. The spare time is visible through `carry` just while the handlers run.
    void notifyComplete(std::uint32_t name, const Handle<GameObject>& target,
                        const std::function<void()>& completed, float spare) {
        const float outer = carry;
        carry = spare;
        if (name != 0) {
            if (GameObject* o = target.get()) o->sendMessage(names.view(name), {});
        }
        if (completed) completed();
        carry = outer;
    }

    // ---- queries

    template <class Fn>
    void forEachOf(const GameObject& object, Fn&& fn) const {
        const ObjectEntry* e = entryOf(object);
        if (e == nullptr) return;
        for (std::int32_t j = e->head; j >= 0;) {
            const std::int32_t next = cold[linkIndex(j)].next;
            fn(static_cast<std::uint32_t>(j));
            j = next;
        }
    }
};

// ---------------------------------------------------------------------------------------------

Tweens& Tweens::install(World& world) {
    // Installing twice gives the same instance, so a world does not end up stepping its tweens
    // from two hooks.
    if (Tweens* t = find(world)) return *t;
    return world.services().provide(std::make_unique<Tweens>(world));
}

Tweens& Tweens::of(World& world) {
    return world.services().get<Tweens>();
}

Tweens* Tweens::find(World& world) {
    return world.services().find<Tweens>();
}

Tweens::Tweens(World& world) : state_(std::make_unique<State>(world)) {
    // The hook holds `this`, so the object must stay at its address until the destructor removes
    // it.
    state_->hook = world.addHook(FramePhase::Tweens, [this](float dt) {
        const Time& t = state_->world->time();
        // Real time is capped like a frame's, so that a long stall does not carry unscaled tweens
        // to their end in one step.
        state_->update(dt, std::min(t.unscaledDeltaTime, t.maximumDeltaTime));
    });
}

Tweens::~Tweens() {
    state_->world->removeHook(state_->hook);
}

void Tweens::update(float deltaTime) {
    // One time for both clocks: unscaled tweens advance by the same amount as the others.
    state_->update(deltaTime, deltaTime);
}

void Tweens::update(float deltaTime, float unscaledDeltaTime) {
    state_->update(deltaTime, unscaledDeltaTime);
}

void Tweens::reserve(std::size_t tweens) {
    // Covers the records and the free list. The per-object entries still grow on demand, and
    // chained requests get room for 1024 at most.
    State& s = *state_;
    s.hot.reserve(tweens);
    s.cold.reserve(tweens);
    s.free.reserve(tweens);
    s.chained.reserve(std::min<std::size_t>(tweens, 1024));
}

TweenId Tweens::moveTo(GameObject& o, const Axes& position, TweenParams p) {
    return state_->transformTween(o, Op::Position, Verb::To, position, std::move(p));
}
TweenId Tweens::moveFrom(GameObject& o, const Axes& position, TweenParams p) {
    return state_->transformTween(o, Op::Position, Verb::From, position, std::move(p));
}
TweenId Tweens::moveBy(GameObject& o, const Axes& amount, TweenParams p) {
    return state_->transformTween(o, Op::Position, Verb::By, amount, std::move(p));
}
TweenId Tweens::scaleTo(GameObject& o, const Axes& scale, TweenParams p) {
    return state_->transformTween(o, Op::Scale, Verb::To, scale, std::move(p));
}
TweenId Tweens::scaleFrom(GameObject& o, const Axes& scale, TweenParams p) {
    return state_->transformTween(o, Op::Scale, Verb::From, scale, std::move(p));
}
TweenId Tweens::rotateTo(GameObject& o, const Axes& euler, TweenParams p) {
    return state_->transformTween(o, Op::Rotation, Verb::To, euler, std::move(p));
}
TweenId Tweens::rotateBy(GameObject& o, const Axes& euler, TweenParams p) {
    return state_->transformTween(o, Op::Rotation, Verb::By, euler, std::move(p));
}
TweenId Tweens::shakePosition(GameObject& o, const Axes& amount, TweenParams p) {
    return state_->transformTween(o, Op::Shake, Verb::To, amount, std::move(p));
}
TweenId Tweens::punchPosition(GameObject& o, const Axes& amount, TweenParams p) {
    return state_->transformTween(o, Op::PunchPosition, Verb::To, amount, std::move(p));
}
TweenId Tweens::punchRotation(GameObject& o, const Axes& euler, TweenParams p) {
    return state_->transformTween(o, Op::PunchRotation, Verb::To, euler, std::move(p));
}
TweenId Tweens::punchScale(GameObject& o, const Axes& amount, TweenParams p) {
    return state_->transformTween(o, Op::PunchScale, Verb::To, amount, std::move(p));
}

TweenId Tweens::valueTo(GameObject& o, float from, float to, TweenParams p) {
    // Shorter values are padded with zeros to the four floats a request stores, which keeps the
    // unused components out of the distance.
    return state_->valueTween(o, Op::Float, {from, 0, 0, 0}, {to, 0, 0, 0}, std::move(p));
}
TweenId Tweens::valueTo(GameObject& o, const glm::vec2& from, const glm::vec2& to, TweenParams p) {
    return state_->valueTween(o, Op::Vec2, {from, 0, 0}, {to, 0, 0}, std::move(p));
}
TweenId Tweens::valueTo(GameObject& o, const glm::vec3& from, const glm::vec3& to, TweenParams p) {
    return state_->valueTween(o, Op::Vec3, widen(from), widen(to), std::move(p));
}
TweenId Tweens::valueTo(GameObject& o, const Color& from, const Color& to, TweenParams p) {
    return state_->valueTween(o, Op::Color, {from.r, from.g, from.b, from.a},
                              {to.r, to.g, to.b, to.a}, std::move(p));
}

namespace {

using TypedStart = TweenId (Tweens::*)(GameObject&, const Axes&, TweenParams);

// A table request is read into the typed form, so both compare alike for the identical check.
TweenId startFromTable(Tweens& tweens, TypedStart start, GameObject& o, const TweenTable& t,
                       std::string_view vectorKey) {
    // Left empty until the table is read; axes it does not mention stay out of the mask and are
    // not tweened.
    Axes axes;
    TweenParams p;
    readTable(t, vectorKey, axes, p);
    return (tweens.*start)(o, axes, std::move(p));
}

}  // namespace

TweenId Tweens::moveTo(GameObject& o, const TweenTable& t) {
    // The parameter type of startFromTable() picks the overload that takes Axes, so this does not
    // call itself.
    return startFromTable(*this, &Tweens::moveTo, o, t, "position");
}
TweenId Tweens::moveFrom(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::moveFrom, o, t, "position");
}
TweenId Tweens::moveBy(GameObject& o, const TweenTable& t) {
    // Relative operations, shakes and punches read their vector under "amount", where the absolute
    // ones use the name of what they set.
    return startFromTable(*this, &Tweens::moveBy, o, t, "amount");
}
TweenId Tweens::scaleTo(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::scaleTo, o, t, "scale");
}
TweenId Tweens::scaleFrom(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::scaleFrom, o, t, "scale");
}
TweenId Tweens::rotateTo(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::rotateTo, o, t, "rotation");
}
TweenId Tweens::rotateBy(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::rotateBy, o, t, "amount");
}
TweenId Tweens::shakePosition(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::shakePosition, o, t, "amount");
}
TweenId Tweens::punchPosition(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::punchPosition, o, t, "amount");
}
TweenId Tweens::punchRotation(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::punchRotation, o, t, "amount");
}
TweenId Tweens::punchScale(GameObject& o, const TweenTable& t) {
    return startFromTable(*this, &Tweens::punchScale, o, t, "amount");
}

namespace {

// A value tween's end point from a table entry; kind None when it is not a value.
ValueKind readValue(const TweenArg* arg, glm::vec4& out) {
    if (arg == nullptr) return ValueKind::None;
    const TweenArg::Storage& v = arg->get();
    if (const float* f = std::get_if<float>(&v)) {
        out = {*f, 0, 0, 0};
        return ValueKind::Float;
    }
    // Whole numbers count as floats, so a table may give "from" as 0 and "to" as 2.5 and still
    // have both ends of one kind.
    if (const int* n = std::get_if<int>(&v)) {
        out = {static_cast<float>(*n), 0, 0, 0};
        return ValueKind::Float;
    }
    if (const glm::vec2* v2 = std::get_if<glm::vec2>(&v)) {
        out = {*v2, 0, 0};
        return ValueKind::Vec2;
    }
    if (const glm::vec3* v3 = std::get_if<glm::vec3>(&v)) {
        out = widen(*v3);
        return ValueKind::Vec3;
    }
    if (const Color* c = std::get_if<Color>(&v)) {
        out = {c->r, c->g, c->b, c->a};
        return ValueKind::Color;
    }
    return ValueKind::None;
}

}  // namespace

TweenId Tweens::valueTo(GameObject& o, const TweenTable& t) {
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    const ValueKind a = readValue(t.find("from"), from);
    const ValueKind b = readValue(t.find("to"), to);
    // Testing `a` alone for None is enough: if only `b` is missing, the kinds differ. Nothing is
    // started, and the returned id reads as false.
    if (a == ValueKind::None || a != b) {
        log::warn("tween:: value tween on '" + o.name() +
                  "' needs 'from' and 'to' of one kind (number, vector or colour)");
        return {};
    }
    const Op op = a == ValueKind::Float  ? Op::Float
                  : a == ValueKind::Vec2 ? Op::Vec2
                  : a == ValueKind::Vec3 ? Op::Vec3
                                         : Op::Color;
    return state_->valueTween(o, op, from, to, paramsFromTable(t));
}

void Tweens::stop(TweenId id) {
    // An id whose tween has ended, or whose record has been reused, is ignored.
    if (state_->alive(id.index, id.generation)) state_->release(id.index);
}

void Tweens::stop(const GameObject& object) {
    state_->forEachOf(object, [&](std::uint32_t j) { state_->release(j); });
}

void Tweens::stop(const GameObject& object, TweenKind kind) {
    state_->forEachOf(object, [&](std::uint32_t j) {
        // Takes waiting tweens too, so a delayed one of this kind will not start later.
        if (kindOf(state_->hot[j].op) == kind) state_->release(j);
    });
}

void Tweens::stopAll() {
    for (std::size_t i = 0; i < state_->hot.size(); ++i) {
        if (state_->hot[i].phase != Phase::Free) state_->release(static_cast<std::uint32_t>(i));
    }
}

// Includes tweens that are still waiting for their delay.
int Tweens::count(const GameObject& object) const {
    int n = 0;
    state_->forEachOf(object, [&](std::uint32_t) { ++n; });
    return n;
}

int Tweens::count(const GameObject& object, TweenKind kind) const {
    int n = 0;
    state_->forEachOf(object, [&](std::uint32_t j) {
        if (kindOf(state_->hot[j].op) == kind) ++n;
    });
    return n;
}

bool Tweens::isActive(TweenId id) const {
    return state_->alive(id.index, id.generation);
}

std::size_t Tweens::activeCount() const {
    // Tweens of a destroyed object are included until a step reaches them or a new object takes
    // over its handle slot.
    return state_->active;
}

}  // namespace engine
