/*
 * Binds a named global Lua table to a set of bindings and runs the passes that refresh them.
 * Binding starts from Awake, OnEnable or Update: SetRootTable finds the table, hands it to the
 * registered bindings, takes the hooks and registers the listed bindings. Passes then walk
 * m_BindingList in CallIndex order, or look names up in an index of paths that is rebuilt when the
 * list or a patch has changed. While a pass runs, _isLuck keeps newcomers at the end of the list,
 * and sorting waits until it is over.
 */
#include "binding/QelBindingRoot.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "binding/BindConvert.h"
#include "binding/BindValue.h"
#include "binding/ItemListBinding.h"
#include "binding/LuaReferences.h"
#include "binding/LuaName.h"
#include "binding/QelBindSingle.h"
#include "binding/QelBinding.h"
#include "binding/QelItemRoot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "ui/UIPanel.h"

namespace qel {

using engine::Log;

namespace {

constexpr std::string_view CloneSuffix = "(Clone)";

// Clears a pass's re-entrancy mark however the pass ends.
class PassMark {
public:
    explicit PassMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~PassMark() { mark_ = false; }
    PassMark(const PassMark&) = delete;
    PassMark& operator=(const PassMark&) = delete;

private:
    bool& mark_;
};

// A full pass over many bindings waits mostly on fetching each binding from memory: it asks for
// the first cache lines (where the fields a pass reads sit) of the binding a few places ahead, so
// that those fetches overlap the refreshes before it.
constexpr std::size_t FetchAhead = 8;
constexpr int FetchedLines = 4;
constexpr int CacheLine = 64;

void Prefetch(const QelBinding* binding)
{
    // Asks for the first 4 * 64 = 256 bytes; a prefetch is a hint that changes no state, so a
    // wrong guess costs only time.
    const char* bytes = reinterpret_cast<const char*>(binding);
    for (int line = 0; line < FetchedLines; ++line)
        __builtin_prefetch(bytes + CacheLine * line);
}

bool Before(const QelBinding* a, const QelBinding* b)
{
    // The cast is there because CompareTo takes a non-const object; equal indices give false both
    // ways, which the sorts need.
    return a->CompareTo(const_cast<QelBinding*>(b)) < 0;
}

// The four statements that make a fresh instance of a class table, as content has always had them.
std::string InstanceChunk(const std::string& tableName, const std::string& contentName)
{
    // For a table Shop and a content Main the chunk sets Shop.Main to {}, gives it Shop as
    // metatable, points Shop.__index at Shop and returns Shop.Main, so fields missing in the
    // instance are looked up in Shop. A second instance under the same name replaces the first in
    // Shop.
    const std::string indent(40, ' ');
    return fmt::format("  {0}.{1} = {{}}\r\n{2}setmetatable({0}.{1}, {0})\r\n{2}{0}.__index = {0}\r\n{2}return {0}.{1}",
                       tableName, contentName, indent);
}

} // namespace

QelBindingRoot::QelBindingRoot()
{
    QEL_HOTFIX_CTOR(void());
}

QelBindingRoot::~QelBindingRoot()
{
    // A root bound by the layer manager before it ever woke is destroyed without OnDestroy.
    StopListening();
}

void QelBindingRoot::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    // Kept because ContentName can be changed later; ResetContent puts this first value back.
    _defaultContenName = ContentName;
    // With IsEnableBind the first bind is left to OnEnable; without it the table is bound here and
    // the hooks wait for Update.
    if (!IsEnableBind && LuaLoader::get_LuaEnv())
        SetRootTable(get_gameObject().get_name(), nullptr);
}

void QelBindingRoot::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnEnable);
    if (IsEnableBind && LuaLoader::get_LuaEnv())
        FirstBind(true);
}

void QelBindingRoot::Update()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Update);
    // Tried again each frame until a Lua environment exists, so a root that wakes before it is
    // bound late.
    if (!_isInit && LuaLoader::get_LuaEnv())
        FirstBind(false);
}

// The enable path calls onShow before onCreate; the frame path onCreate before onShow.
void QelBindingRoot::FirstBind(bool showFirst)
{
    SetRootTable(get_gameObject().get_name(), nullptr);
    _isInit = true;
    auto create = [this, showFirst] {
        if (_isInitCreate)
            return;
        if (!showFirst)
            Log::Info("{} create.", get_gameObject().get_name());
        // Set before the call, so that a hook that leads back here does not run twice.
        _isInitCreate = true;
        CallHook(_onCreate);
    };
    auto show = [this] {
        if (_isInitShow)
            return;
        _isInitShow = true;
        CallHook(_onShow);
    };
    if (showFirst) {
        show();
        create();
    } else {
        create();
        show();
    }
}

void QelBindingRoot::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    if (!LuaLoader::get_LuaEnv())
        return;
    CallHook(_onHide);
    // Lets the next SetRootTable bind again; without this it would return at its first check.
    _isSetRoot = false;
}

void QelBindingRoot::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    DisposeHandling();
}

void QelBindingRoot::DisposeHandling()
{
    StopListening();
    UnsetRootTable();
}

void QelBindingRoot::UnsetRootTable()
{
    QEL_HOTFIX(UnsetRootTable);
    if (!LuaLoader::get_LuaEnv())
        return;
    _onCreate.Release();
    _onShow.Release();
    _onHide.Release();
    m_BaseTable.Release();
    m_LuaTable.Release();
}

void QelBindingRoot::SetRootTable(std::string name, engine::Component* host)
{
    QEL_HOTFIX(SetRootTable, name, host);
    // A name such as Shop(Clone) binds nothing, not even with LuaTableName set, and leaves
    // _isSetRoot clear, so a later call with a plain name still can.
    if (name.find(CloneSuffix) != std::string::npos || _isSetRoot)
        return;
    if (!LuaLoader::get_LuaEnv())
        throw std::logic_error(fmt::format("QelBindingRoot {}: SetRootTable(\"{}\") needs a running Lua environment",
                                           get_gameObject().GetPath(), name));
    _isSetRoot = true;
    const std::string tableName = LuaTableName.empty() ? name : LuaTableName;
    if (tableName.empty())
        return;
    UnsetRootTable();
    BindTable(tableName);
    // Done even when no table was found: the bindings then get the empty reference rather than
    // keeping the former table.
    for (std::size_t i = 0; i < m_BindingList.size(); ++i)
        m_BindingList[i]->SetTable(m_LuaTable);
    if (m_LuaTable.IsValid()) {
        TakeHooks();
        RegisterBindingList(host);
    }
    _uiPanel = GetComponent<UIPanel>();
    StartListening();
}

void QelBindingRoot::BindTable(const std::string& tableName)
{
    const BindValue entry = LuaLoader::get_LuaEnv()->Globals().Get<BindValue>(tableName.c_str());
    if (entry.IsNone()) {
        Log::Error("不存在表：{}", tableName);
        return;
    }
    const auto* table = std::get_if<lua::LuaTable>(&entry.Get());
    if (!table) {
        Log::Error("QelBindingRoot {}: the global {} is {}, not a table; the root stays unbound", get_gameObject().GetPath(),
                   tableName, entry.Describe());
        return;
    }
    if (ContentIsObject) {
        m_BaseTable = SameReference(*table);
        BindInstance(tableName);
    } else {
        m_LuaTable = SameReference(*table);
    }
    if (m_LuaTable.IsValid())
        m_LuaTable.Set("Content", this);
}

void QelBindingRoot::BindInstance(const std::string& tableName)
{
    // The names go into a chunk: only plain names may, so that no name can change what it does.
    for (const auto& [what, value] : {std::pair<const char*, const std::string&>{"table name", tableName},
                                      std::pair<const char*, const std::string&>{"ContentName", ContentName}})
        if (!IsLuaName(value))
            throw std::invalid_argument(fmt::format("QelBindingRoot {}: the {} \"{}\" is not a Lua name, so no instance of "
                                                    "{} can be made",
                                                    get_gameObject().GetPath(), what, value, tableName));
    const BindValue instance = LuaLoader::get_LuaEnv()->DoString<BindValue>(InstanceChunk(tableName, ContentName), "chunk");
    const auto* table = std::get_if<lua::LuaTable>(&instance.Get());
    if (!table)
        return;
    m_LuaTable = SameReference(*table);
    m_LuaTable.Set("name", ContentName);
}

void QelBindingRoot::TakeHooks()
{
    // With ContentIsObject the hooks come from the class table and CallHook passes them the
    // instance; otherwise they come from the bound global table itself and are called with no
    // argument.
    const lua::LuaTable& source = ContentIsObject ? m_BaseTable : m_LuaTable;
    auto take = [&](const char* field, lua::LuaFunction& hook) {
        const BindValue value = source.Get<BindValue>(field);
        // A missing hook is normal and silent; a value of another type is logged and the hook
        // stays unset.
        if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get()))
            hook = SameReference(*function);
        else if (!value.IsNone())
            Log::Error("QelBindingRoot {}: {} is {}, not a function; it is not called", get_gameObject().GetPath(), field,
                       value.Describe());
    };
    take("onCreate", _onCreate);
    take("onShow", _onShow);
    take("onHide", _onHide);
}

void QelBindingRoot::RegisterBindingList(engine::Component* host)
{
    // _registerFram makes this a one-time step in the root's life, so a rebind does not register
    // the list again.
    if (_registerFram || !RegisterList || BindingList.empty())
        return;
    _registerFram = true;
    if (RegisterFram && host) {
        host->StartRoutine("Register", RegisterOverFrames());
        return;
    }
    for (std::size_t i = 0; i < BindingList.size(); ++i)
        Register(BindingList[i].Get());
    BindingList.clear();
}

engine::Routine QelBindingRoot::RegisterOverFrames()
{
    const engine::Ref<QelBindingRoot> self(this);
    for (std::size_t i = 0; i < BindingList.size(); ++i) {
        Register(BindingList[i].Get());
        // Pauses after items 0, 10, 20 and so on, so the first frame registers one binding and
        // each later frame up to ten.
        if (i % 10 == 0) {
            co_await engine::NextFrame();
            // The root may have been destroyed during the wait: self tells before any member is
            // touched.
            if (!self)
                co_return;
        }
    }
    BindingList.clear();
}

void QelBindingRoot::CallHook(const lua::LuaFunction& hook) const
{
    if (!hook.IsValid())
        return;
    if (ContentIsObject)
        hook.Call(m_LuaTable);
    else
        hook.Call();
}

void QelBindingRoot::Register(QelBinding* qelBinding)
{
    QEL_HOTFIX(Register, qelBinding);
    if (!qelBinding || !qelBinding->IsAlive())
        return;
    // A binding can come both from BindingList and from its own Start; the second time changes
    // nothing.
    if (std::find(m_BindingList.begin(), m_BindingList.end(), qelBinding) != m_BindingList.end())
        return;
    _callindexHash.insert(qelBinding->CallIndex);
    qelBinding->SetTable(m_LuaTable);
    qelBinding->NoteRegistered(*this);
    m_BindingList.push_back(qelBinding);
    _isPathIndexDirty = true;
    // With a single CallIndex seen so far, the order of registration is the final order.
    if (_callindexHash.size() < 2)
        return;
    // Moving entries now could make the running pass meet a binding twice or skip one, so the
    // newcomer stays last until SortIfNeeded.
    if (_isLuck) {
        _isNeedSort = true;
        return;
    }
    // The list is kept sorted, so the newcomer only needs its place: after its equals, as a
    // stable sort would put it. A list left unsorted (an index changed since) is sorted afresh.
    const auto last = std::prev(m_BindingList.end());
    // With 50, 100, 200 listed, a new 100 lands after the old one: 50, 100, 100, 200.
    if (std::is_sorted(m_BindingList.begin(), last, Before))
        std::rotate(std::upper_bound(m_BindingList.begin(), last, *last, Before), last, m_BindingList.end());
    else
        Sort();
}

void QelBindingRoot::Unregister(QelBinding* qelBinding)
{
    QEL_HOTFIX(Unregister, qelBinding);
    Forget(qelBinding);
}

void QelBindingRoot::Forget(QelBinding* qelBinding)
{
    const auto found = std::find(m_BindingList.begin(), m_BindingList.end(), qelBinding);
    if (!qelBinding || found == m_BindingList.end())
        return;
    qelBinding->ClearTable();
    qelBinding->NoteUnregistered(*this);
    m_BindingList.erase(found);
    _isPathIndexDirty = true;
}

// Swaps the table without touching the hooks or BindingList; bindings registered later get it in
// Register.
void QelBindingRoot::GiveTable(lua::LuaTable table)
{
    m_LuaTable = std::move(table);
    for (std::size_t i = 0; i < m_BindingList.size(); ++i)
        m_BindingList[i]->SetTable(m_LuaTable);
}

void QelBindingRoot::Sort()
{
    // Stable, so that a patched CompareTo that is not a strict order cannot run the sort astray.
    std::stable_sort(m_BindingList.begin(), m_BindingList.end(), Before);
    _isNeedSort = false;
    // Index entries follow the list's order, so a reorder makes them stale.
    _isPathIndexDirty = true;
}

void QelBindingRoot::SortIfNeeded()
{
    if (_callindexHash.size() > 1 && _isNeedSort)
        Sort();
}

void QelBindingRoot::UpdateView()
{
    QEL_HOTFIX(UpdateView);
    {
        PassMark mark(_isLuck);
        // Goes by index and asks the size each time, because a refresh may register bindings and
        // so reallocate the list; newcomers at the end are reached in this same pass.
        for (std::size_t i = 0; i < m_BindingList.size(); ++i) {
            if (i + FetchAhead < m_BindingList.size())
                Prefetch(m_BindingList[i + FetchAhead]);
            QelBinding* binding = m_BindingList[i];
            if (!binding->SkippedWhenInactive())
                binding->UpdateView();
        }
    }
    SortIfNeeded();
}

void QelBindingRoot::UpdateFiled(std::string filedName)
{
    QEL_HOTFIX(UpdateFiled, filedName);
    int updated = 0;
    {
        PassMark mark(_isLuck);
        updated = UpdateFiledReal(filedName, std::nullopt);
    }
    SortIfNeeded();
    // Nothing was refreshed, perhaps because the binding has yet to register, so a routine waits
    // for the number of bindings to change. One wait runs at a time: a miss during it starts no
    // second one.
    if (WaitForFiled && updated <= 0 && !_isSartWaitCall)
        StartRoutine("WaitForCall", WaitForCall(std::move(filedName), get_BindingCount()));
}

void QelBindingRoot::UpdateItem(std::string filedName, const lua::LuaTable& item)
{
    QEL_HOTFIX(UpdateItem, filedName, item);
    int updated = 0;
    {
        PassMark mark(_isLuck);
        updated = UpdateFiledReal(filedName, SameReference(item));
    }
    SortIfNeeded();
    if (WaitForFiled && updated <= 0 && !_isSartWaitCall)
        StartRoutine("WaitForCall", WaitForCall(std::move(filedName), get_BindingCount()));
}

int QelBindingRoot::UpdateFiledReal(const std::string& filedName, const std::optional<lua::LuaTable>& tab)
{
    QEL_HOTFIX(UpdateFiledReal, filedName, tab);
    if (!tab)
        return UpdateIndexed(filedName);
    for (std::size_t i = 0; i < m_BindingList.size(); ++i) {
        QelBinding* binding = m_BindingList[i];
        if (!binding->PassPaths().empty())
            if (auto* list = dynamic_cast<ItemListBinding*>(binding))
                list->UpdateItem(*tab);
    }
    return 0;
}

int QelBindingRoot::UpdateIndexed(const std::string& filedName)
{
    RefreshPathIndex();
    // Marks where newcomers will begin: with 5 listed, a binding registered by a refresh sits at 5
    // and is checked against the name below.
    const std::size_t listed = m_BindingList.size();
    int count = 0;
    auto update = [&](QelBinding* binding) {
        if (!binding->SkippedWhenInactive()) {
            binding->UpdateView();
            ++count;
        }
    };
    if (const auto found = _pathIndex.find(filedName); found != _pathIndex.end()) {
        // A copy: a binding's refresh may run a pass of its own, which may rebuild the index.
        const std::vector<QelBinding*> matches = found->second;
        for (QelBinding* match : matches)
            update(match);
    }
    // Bindings registered during the pass were appended (the sort waits for the pass's end).
    for (std::size_t i = listed; i < m_BindingList.size(); ++i) {
        QelBinding* binding = m_BindingList[i];
        const std::span<const std::string> paths = binding->PassPaths();
        if (std::find(paths.begin(), paths.end(), filedName) != paths.end())
            update(binding);
    }
    return count;
}

void QelBindingRoot::RefreshPathIndex()
{
    // A patch on GetPaths changes the keys with no change to the list, so both patch pointers are
    // part of what the index was built for.
    const std::pair<const void*, const void*> patches{hotfix::slotOf<&QelBinding::GetPaths>.patch,
                                                      hotfix::slotOf<&QelBindSingle::GetPaths>.patch};
    if (!_isPathIndexDirty && patches == _indexedPatches)
        return;
    _pathIndex.clear();
    _firstPathIndex.clear();
    for (QelBinding* binding : m_BindingList) {
        const std::span<const std::string> paths = binding->PassPaths();
        if (paths.empty())
            continue;
        // UpdateList matches on the first path alone, UpdateFiled on all of them; hence the two
        // maps.
        _firstPathIndex[paths[0]].push_back(binding);
        for (const std::string& path : paths) {
            std::vector<QelBinding*>& entry = _pathIndex[path];
            if (entry.empty() || entry.back() != binding) // a binding listing a path twice is updated once
                entry.push_back(binding);
        }
    }
    _isPathIndexDirty = false;
    _indexedPatches = patches;
}

void QelBindingRoot::UpdateList(const lua::LuaTable& tab)
{
    QEL_HOTFIX(UpdateList, tab);
    {
        PassMark mark(_isLuck);
        // Lua arrays count from 1; entries without text or with an empty one are passed over.
        for (std::size_t k = 1; k <= ArrayLength(tab); ++k) {
            const std::optional<std::string> name = ToText(ArrayItem(tab, k));
            if (!name || name->empty())
                continue;
            // Checked for each name, since a refresh for an earlier one may have registered or
            // removed bindings.
            RefreshPathIndex();
            const auto found = _firstPathIndex.find(*name);
            if (found == _firstPathIndex.end())
                continue;
            const std::vector<QelBinding*> matches = found->second;
            for (QelBinding* binding : matches)
                if (!binding->SkippedWhenInactive())
                    binding->UpdateView();
        }
    }
    SortIfNeeded();
}

// Waits for the number of bindings to change and updates the field again, within WaitTimeoutFram
// frames in all; a retry that updates nothing waits for a further change in the same budget.
engine::Routine QelBindingRoot::WaitForCall(std::string filedName, int lastCount)
{
    const engine::Ref<QelBindingRoot> self(this);
    _isSartWaitCall = true;
    // Clears the flag on every way out, through a Ref because the root may be gone by then; left
    // set, it would keep later misses from waiting.
    struct Clear {
        engine::Ref<QelBindingRoot> root;
        ~Clear()
        {
            if (QelBindingRoot* r = root.Get())
                r->_isSartWaitCall = false;
        }
    } clear{self};
    int waitFram = 0;
    for (;;) {
        while (get_BindingCount() == lastCount) {
            // With WaitTimeoutFram 3 and no change, waitFram goes 1, 2, 3 and the routine ends
            // after the third frame.
            ++waitFram;
            co_await engine::NextFrame();
            if (!self)
                co_return;
            if (waitFram >= WaitTimeoutFram)
                co_return;
        }
        int number = 0;
        {
            PassMark mark(_isLuck);
            number = UpdateFiledReal(filedName, std::nullopt);
        }
        if (number >= 1)
            co_return;
        // Taken after the retry, so that bindings registered during it, which it has already
        // checked, do not count as a further change.
        lastCount = get_BindingCount();
    }
}

void QelBindingRoot::OnShow()
{
    QEL_HOTFIX(OnShow);
    CallHook(_onShow);
}

void QelBindingRoot::Close()
{
    QEL_HOTFIX(Close);
    // Called by hand: item bindings let go of their tables and item lists hide their children.
    for (std::size_t i = 0; i < m_BindingList.size(); ++i)
        m_BindingList[i]->OnDisable();
    if (UIPanel* panel = _uiPanel.Get())
        panel->Close();
    if (m_LuaTable.IsValid())
        m_LuaTable.Set("Content", std::optional<bool>());
}

void QelBindingRoot::ResetContent()
{
    QEL_HOTFIX(ResetContent);
    // Empty when Awake saw no name, and then the current name stays.
    if (!_defaultContenName.empty())
        ContentName = _defaultContenName;
}

std::optional<lua::LuaTable> QelBindingRoot::GetLuaTable() const
{
    QEL_HOTFIX(GetLuaTable);
    return OptionalReference(m_LuaTable);
}

engine::GameObject* QelBindingRoot::GetObject() const
{
    QEL_HOTFIX(GetObject);
    return &get_gameObject();
}

int QelBindingRoot::get_BindingCount() const
{
    QEL_HOTFIX(get_BindingCount);
    return static_cast<int>(m_BindingList.size());
}

void QelBindingRoot::StartListening()
{
    // SetRootTable can run again after a disable; the flag keeps the handler registered just once.
    if (_isListening)
        return;
    EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &QelBindingRoot::DisposeHandling));
    _isListening = true;
}

void QelBindingRoot::StopListening()
{
    // Runs from the destructor as well as from the dispose handling; the flag makes the second
    // call do nothing.
    if (!_isListening)
        return;
    EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &QelBindingRoot::DisposeHandling));
    _isListening = false;
}

} // namespace qel
