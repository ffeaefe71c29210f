// The hot-patch slot a patchable method tests on entry: empty, the native body runs; filled by a
// script, the call goes to the script and the native body does not run. This header knows neither
// the script engine nor the engine core: whoever fills a slot supplies its own trampoline, so any
// class can carry slots. Slots are process-wide statics, used on the main thread only.
//
// A class gets slots with one line after its QEL_CLASS, naming its constructors' signatures:
//   QEL_HOTFIX_CLASS(Counter, void(), void(int))
// and every method tests its slot first:
//   int Add(int n) { QEL_HOTFIX(Add, n); ... }
//   static int Twice(int n) { QEL_HOTFIX_STATIC(Twice, n); ... }
//   void Update() override { QEL_HOTFIX_OVERRIDE(Component, Update); ... }
//   Counter(int start) : value(start) { QEL_HOTFIX_CTOR(void(int), start); ... }
// An overloaded name is tested through its exact pointer:
//   QEL_HOTFIX_AT((static_cast<void (Counter::*)(std::string)>(&Counter::Add)), this, text);
#pragma once

namespace qel::hotfix {

// What fills a slot. `call` is the filler's trampoline for exactly the slot's signature; `context`
// and `function` are the filler's own data. A base-call request is a Patch with `baseCall` set
// that stands in for `previous` until the method takes it back.
struct Patch {
    void (*call)() = nullptr;
    void* context = nullptr;
    int function = 0;
    bool baseCall = false;
    Patch* previous = nullptr;
};

struct Slot {
    Patch* patch = nullptr;
};

// One slot per method (keyed by its member pointer) and per constructor (class and signature).
template <auto Method>
inline Slot slotOf;

template <class C, class Signature>
inline Slot ctorSlotOf;

template <class... Signatures>
struct Constructors {};

// The trampoline's type for a method: the instance first (none for a static), then the arguments.
template <class P>
struct TrampolineOf;
template <class R, class C, class... A>
struct TrampolineOf<R (C::*)(A...)> {
    using Type = R (*)(const Patch&, C*, A...);
};
template <class R, class C, class... A>
struct TrampolineOf<R (C::*)(A...) const> {
    using Type = R (*)(const Patch&, const C*, A...);
};
template <class R, class... A>
struct TrampolineOf<R (*)(A...)> {
    using Type = R (*)(const Patch&, A...);
};

template <class C, class Signature>
struct CtorTrampolineOf;
template <class C, class... A>
struct CtorTrampolineOf<C, void(A...)> {
    using Type = void (*)(const Patch&, C*, A...);
};

// Hands the arguments on as the trampoline's parameters. By-value ones are moved: the native body
// does not run after a dispatch, and move-only values (a script function) can then pass.
template <class R, class... P, class... Args>
R CallTrampoline(R (*trampoline)(const Patch&, P...), const Patch& patch, Args&... args)
{
    return trampoline(patch, static_cast<P&&>(args)...);
}

template <auto Method, class... Args>
decltype(auto) Dispatch(const Patch& patch, Args&&... args)
{
    return CallTrampoline(reinterpret_cast<typename TrampolineOf<decltype(Method)>::Type>(patch.call), patch, args...);
}

template <class C, class Signature, class... Args>
void DispatchCtor(const Patch& patch, Args&&... args)
{
    CallTrampoline(reinterpret_cast<typename CtorTrampolineOf<C, Signature>::Type>(patch.call), patch, args...);
}

// Takes a base-call request back: the slot holds what it held before the request.
inline void TakeBaseCall(Slot& slot, Patch* request)
{
    slot.patch = request->previous;
}

} // namespace qel::hotfix

#define QEL_HOTFIX_CLASS(C, ...)                                                                   \
    using HotfixSelf = C;                                                                          \
    using HotfixConstructors = ::qel::hotfix::Constructors<__VA_ARGS__>;

// The general test: pointer names the method, the arguments follow (`this` first for an instance
// method). A base-call request runs the native body.
#define QEL_HOTFIX_AT(pointer, ...)                                                                \
    if (::qel::hotfix::Patch* qelPatch_ = ::qel::hotfix::slotOf<pointer>.patch) [[unlikely]] {     \
        if (!qelPatch_->baseCall)                                                                  \
            return ::qel::hotfix::Dispatch<pointer>(*qelPatch_, __VA_ARGS__);                      \
        ::qel::hotfix::TakeBaseCall(::qel::hotfix::slotOf<pointer>, qelPatch_);                    \
    }

#define QEL_HOTFIX(Method, ...) QEL_HOTFIX_AT(&HotfixSelf::Method, this __VA_OPT__(, ) __VA_ARGS__)

#define QEL_HOTFIX_STATIC(Method, ...)                                                             \
    if (::qel::hotfix::Patch* qelPatch_ = ::qel::hotfix::slotOf<&HotfixSelf::Method>.patch) [[unlikely]] { \
        if (!qelPatch_->baseCall)                                                                  \
            return ::qel::hotfix::Dispatch<&HotfixSelf::Method>(*qelPatch_ __VA_OPT__(, ) __VA_ARGS__); \
        ::qel::hotfix::TakeBaseCall(::qel::hotfix::slotOf<&HotfixSelf::Method>, qelPatch_);        \
    }

// For an override: a base-call request runs Base's implementation, without virtual dispatch.
#define QEL_HOTFIX_OVERRIDE(Base, Method, ...)                                                     \
    if (::qel::hotfix::Patch* qelPatch_ = ::qel::hotfix::slotOf<&HotfixSelf::Method>.patch) [[unlikely]] { \
        if (!qelPatch_->baseCall)                                                                  \
            return ::qel::hotfix::Dispatch<&HotfixSelf::Method>(*qelPatch_, this __VA_OPT__(, ) __VA_ARGS__); \
        ::qel::hotfix::TakeBaseCall(::qel::hotfix::slotOf<&HotfixSelf::Method>, qelPatch_);        \
        return this->Base::Method(__VA_ARGS__);                                                    \
    }

// Last in a constructor's body's head: fields and bases are initialised by then.
#define QEL_HOTFIX_CTOR(Signature, ...)                                                            \
    if (::qel::hotfix::Patch* qelPatch_ = ::qel::hotfix::ctorSlotOf<HotfixSelf, Signature>.patch) [[unlikely]] { \
        if (!qelPatch_->baseCall) {                                                                \
            ::qel::hotfix::DispatchCtor<HotfixSelf, Signature>(*qelPatch_, this __VA_OPT__(, ) __VA_ARGS__); \
            return;                                                                                \
        }                                                                                          \
        ::qel::hotfix::TakeBaseCall(::qel::hotfix::ctorSlotOf<HotfixSelf, Signature>, qelPatch_); \
    }
