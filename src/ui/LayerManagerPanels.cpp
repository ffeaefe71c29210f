// The panel half of the layer manager: showing, queueing, closing and unloading panels.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "binding/LuaReferences.h"
#include "binding/QelBindingRoot.h"
#include "content/AssetProxy.h"
#include "content/ResourcesManager.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "lua/LuaFunction.h"
#include "script/EventManager.h"
#include "ui/LayerManager.h"
#include "ui/UIPanel.h"

namespace qel {

using engine::Log;

namespace {

constexpr std::string_view PreloadCameraName = "MainCamera";
// How deep the rotation reset may go, whatever the panel's tree.
constexpr int RotationResetLimit = 253;

QelBindingRoot* RootOf(const UIPanel& panel)
{
    return panel.GetComponent<QelBindingRoot>();
}

// Accepts null, because a record's object may already be gone when its panel is unloaded. With no
// resources manager around, the object is destroyed directly so that it does not stay in the
// scene.
void GiveBack(engine::GameObject* object)
{
    if (!object)
        return;
    if (ResourcesManager* resources = ResourcesManager::Ins.Get())
        resources->GiveBackAsset(object);
    else
        engine::Object::Destroy(object);
}

engine::GameObject* FindActive(engine::GameObject& object, std::string_view name)
{
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy. The match returned is therefore the first active one, depth first.
    if (!object.get_activeInHierarchy())
        return nullptr;
    if (object.get_name() == name)
        return &object;
    for (const auto& child : object.Children())
        if (engine::GameObject* found = FindActive(*child, name))
            return found;
    return nullptr;
}

engine::GameObject* FindActive(std::string_view name)
{
    for (const auto& scene : engine::Runtime::Current().Scenes().Scenes())
        for (const auto& root : scene->Roots())
            if (engine::GameObject* found = FindActive(*root, name))
                return found;
    return nullptr;
}

} // namespace

UIPanel* LayerManager::KeptPanel(const std::string& name) const
{
    // Null covers both a name without an entry and an entry whose handle has become empty, so a
    // name that _insDic.contains() reports can still give null here.
    const auto found = _insDic.find(name);
    return found == _insDic.end() ? nullptr : found->second.Get();
}

engine::Task<void> LayerManager::ShowUIPanel(std::string panelName, bool isCloseShowCall, std::function<void()> callback)
{
    Log::Error("{}", panelName);
    // A kept instance needs no load, so this comes before the ignore set and the queue: it is
    // shown even while another panel is loading or its name is in _insHashSet.
    if (UIPanel* kept = KeptPanel(panelName); kept && kept->IsInstance) {
        Attach(*kept, panelName);
        Present(*kept, panelName, isCloseShowCall, callback);
        co_return;
    }
    // An ignored request is dropped whole: it is not queued and its callback does not run.
    if (_insHashSet.contains(panelName))
        co_return;
    // The front record stands for the load in progress, so a request for another name waits behind
    // it. A request that matches the front goes on to load, which is how ShowNextPanel starts a
    // waiting one: with the queue [A, B], A is erased after its load, B becomes the front, and the
    // call for B passes this test instead of queueing B again.
    if (!_panelCacheList.empty() && _panelCacheList.front().name != panelName) {
        _panelCacheList.push_back({panelName, isCloseShowCall, std::move(callback)});
        Log::Error("有界面loading中{0}", _panelCacheList.size());
        co_return;
    }
    // Marks this load as in progress for later requests. The callback is copied, not moved,
    // because the call below still needs it.
    if (_panelCacheList.empty())
        _panelCacheList.push_back({panelName, isCloseShowCall, callback});
    co_await LoadAndShow(std::move(panelName), isCloseShowCall, std::move(callback));
}

engine::Task<void> LayerManager::LoadAndShow(std::string panelName, bool isCloseShowCall, std::function<void()> callback)
{
    // The manager can be destroyed while the coroutine is suspended. This handle is tested after
    // the awaits below, before members are touched again; a new await here needs the same test.
    const engine::Ref<LayerManager> self(this);
    Log::Error("开始加载{}", panelName);
    const bool preload = panelName == ResourcesManager::PreLoadPanel;
    if (preload)
        EventManager::ExecuteEvent("ShowTips", std::string("资源加载中..."));
    const std::shared_ptr<engine::Template> original = co_await LoadPanelTemplate(panelName);
    if (!self)
        co_return;
    // Runs whether or not the template was found, since the null check comes later. The camera is
    // looked up only now, so it stays on during the load.
    if (preload) {
        if (engine::GameObject* camera = FindActive(PreloadCameraName))
            camera->SetActive(false);
        EventManager::ExecuteEvent("ShowTips", std::string());
    }
    if (!original)
        Log::Error("没有找到界面：{}", panelName);
    // A failed load leaves the queue like a finished one, so that the requests behind it load.
    const auto queued = std::ranges::find(_panelCacheList, panelName, &PanelCacheParam::name);
    if (queued != _panelCacheList.end()) {
        _panelCacheList.erase(queued);
        if (original)
            Log::Error("加载完毕{}", panelName);
    }
    // The next request is awaited to its end before this panel is instantiated. With A loading and
    // B queued, neither of them kept, B is loaded and shown first, and A is then pushed after it.
    co_await ShowNextPanel();
    if (!self || !original)
        co_return;
    engine::GameObject& object = engine::Instantiate(*original);
    auto* panel = object.GetComponent<UIPanel>();
    // The copy already exists in the scene at this point, so it has to be given back before the
    // throw or it would be left there without a record.
    if (!panel) {
        GiveBack(&object);
        throw std::runtime_error(fmt::format("LayerManager: the panel template {} has no UIPanel component", panelName));
    }
    // The name must be set before Push, which reads it from the object; closing by name and
    // counting shows both compare that stored name.
    object.set_name(panelName);
    Attach(*panel, panelName);
    object.get_transform().SetParent(layerArr[Index(panel->get_Layer())].Get(), false);
    object.get_transform().SetAsLastSibling();
    if (!panel->get_IsCreated())
        panel->Create();
    // Must come before Push: it closes the record on top of the stack, which would otherwise be
    // this panel's own. A re-show after a close skips it, so that it does not close yet another
    // panel.
    if (panel->IsShowCloseLastPanel && !isCloseShowCall)
        ShowCloseLastPanel(*panel);
    Push(*panel);
    object.SetActive(true);
    InitTransform(object.get_transform(), panel->IsInitRotate);
    // Only panels marked IsInstance are kept for later shows, and an existing entry is not
    // replaced.
    if (panel->IsInstance && !_insDic.contains(panelName))
        _insDic.emplace(panelName, panel);
    // The first show calls OnShow whatever InsIsCallOnShow says; that setting governs only the
    // shows of a kept instance.
    panel->OnShow();
    if (callback)
        callback();
    RaiseIfListed(panelName);
}

engine::Task<std::shared_ptr<engine::Template>> LayerManager::LoadPanelTemplate(const std::string& panelName) const
{
    std::string name = panelName;
    // A failed load becomes a null template instead of an exception, so that LoadAndShow can still
    // take the request off the queue and go on to the next one.
    try {
        co_return co_await AssetProxy::LoadSceneObjectWithPackage(name, nullptr);
    } catch (const std::exception& e) {
        Log::Error("LayerManager: the panel template {} did not load: {}", name, e.what());
    }
    co_return nullptr;
}

engine::Task<void> LayerManager::ShowNextPanel()
{
    if (_panelCacheList.empty())
        co_return;
    // Copied, because LoadAndShow erases the queue's record while this call is still waiting. The
    // record itself stays at the front so that ShowUIPanel recognises it as the one to load.
    const PanelCacheParam head = _panelCacheList.front();
    co_await ShowUIPanel(head.name, head.isCloseShowCall, head.callback);
}

void LayerManager::ShowUIPanelEx(std::string panelName, bool isCloseShowCall, std::function<void()> callback)
{
    QEL_HOTFIX(ShowUIPanelEx, panelName, isCloseShowCall, callback);
    // Not awaited: the show goes on by itself, and a failure is logged when the task is let go.
    engine::Task<void> show = ShowUIPanel(std::move(panelName), isCloseShowCall, std::move(callback));
    (void)show;
}

void LayerManager::ShowUIPanelLuaEx(std::string panelName, const lua::LuaFunction& callback)
{
    QEL_HOTFIX(ShowUIPanelLuaEx, panelName, callback);
    // std::function needs a copyable callable, and the callback is copied into the queue; the
    // shared holder lets those copies use one Lua reference that outlives this call.
    auto held = std::make_shared<lua::LuaFunction>(SameReference(callback));
    ShowUIPanelEx(std::move(panelName), false, [held] {
        // A script of a disposed environment has nothing left to run.
        if (held->IsValid())
            held->Call();
    });
}

void LayerManager::ShowPanel(std::string ContentName, std::string panelName, std::function<void()> callback, bool isCloseShowCall)
{
    QEL_HOTFIX(ShowPanel, ContentName, panelName, callback, isCloseShowCall);
    // Both the content and the panel must be kept already; otherwise the request ends here without
    // a load and without the callback.
    if (!_insDic.contains(ContentName))
        return;
    UIPanel* panel = KeptPanel(panelName);
    if (!panel)
        return;
    // UnloadPanel later reads this name from the root to drop the content's entry from _insDic, so
    // it has to match the key the content is kept under.
    QelBindingRoot* root = RootOf(*panel);
    if (root && root->ContentIsObject && !ContentName.empty())
        root->ContentName = ContentName;
    Attach(*panel, panelName);
    Present(*panel, panelName, isCloseShowCall, callback);
}

void LayerManager::ShowWordPanel(std::string panelName, engine::Transform* parent, bool isCloseShowCall, PanelCallback callback)
{
    QEL_HOTFIX(ShowWordPanel, panelName, parent, isCloseShowCall, callback);
    UIPanel* panel = KeptPanel(panelName);
    if (!panel || !panel->IsInstance)
        return;
    Attach(*panel, panelName);
    engine::Transform& transform = panel->get_transform();
    transform.SetAsLastSibling();
    panel->get_gameObject().SetActive(true);
    // The re-show of a closed panel's predecessor gives no parent: the panel stays where it is.
    if (parent)
        transform.SetParent(parent, false);
    InitTransform(transform, panel->IsInitRotate);
    if (panel->IsShowCloseLastPanel && !isCloseShowCall)
        ShowCloseLastPanel(*panel);
    LayerPanelInfo record{panelName, panel->get_Layer(), panel->IsShowCloseLastPanel, panel->IsCloseShowLastPanel,
                          panel->IsInstance, panel->InsIsCallOnShow, &panel->get_gameObject(), panel, RootOf(*panel)};
    // The record goes on the WordPanel stack even if the panel's own layer, stored in the record,
    // is another. To close it, pass EmHierarchy::WordPanel as the layer.
    _layerNameStatkArr[Index(EmHierarchy::WordPanel)].push_back(std::move(record));
    if (panel->InsIsCallOnShow)
        panel->OnShow();
}

void LayerManager::PreloadingUIPanel(std::string panelName, std::function<void(bool)> callback)
{
    QEL_HOTFIX(PreloadingUIPanel, panelName, callback);
    // When no instance is kept the callback is not called at all, not even with false.
    if (_insDic.contains(panelName) && callback)
        callback(true);
}

void LayerManager::Attach(UIPanel& panel, const std::string& panelName)
{
    // The binding root is optional. Each way of showing a panel comes through here before OnShow,
    // so the table is set by then.
    if (QelBindingRoot* root = RootOf(panel))
        root->SetRootTable(panelName, this);
}

// Steps shared by every show of a kept instance, once its table is attached.
void LayerManager::Present(UIPanel& panel, const std::string& panelName, bool isCloseShowCall,
                           const std::function<void()>& callback)
{
    engine::GameObject& object = panel.get_gameObject();
    object.set_name(panelName);
    object.get_transform().SetAsLastSibling();
    object.SetActive(true);
    InitTransform(object.get_transform(), panel.IsInitRotate);
    // Same order as in LoadAndShow: close the previous top record first, then push this one.
    if (panel.IsShowCloseLastPanel && !isCloseShowCall)
        ShowCloseLastPanel(panel);
    Push(panel);
    if (panel.InsIsCallOnShow) {
        panel.OnShow();
        if (QelBindingRoot* root = RootOf(panel))
            root->OnShow();
    }
    if (callback)
        callback();
    RaiseIfListed(panelName);
}

void LayerManager::Push(UIPanel& panel)
{
    _layerNameStatkArr[Index(panel.get_Layer())].push_back({panel.get_gameObject().get_name(), panel.get_Layer(),
                                                            panel.IsShowCloseLastPanel, panel.IsCloseShowLastPanel,
                                                            panel.IsInstance, panel.InsIsCallOnShow, &panel.get_gameObject(),
                                                            &panel, RootOf(panel)});
}

void LayerManager::RaiseIfListed(const std::string& panelName) const
{
    if (std::ranges::find(MsgPanelList, panelName) != MsgPanelList.end())
        EventManager::ExecuteEvent(panelName);
}

void LayerManager::ShowCloseLastPanel(UIPanel& panel)
{
    QEL_HOTFIX(ShowCloseLastPanel, panel);
    const std::vector<LayerPanelInfo>& stack = _layerNameStatkArr[Index(panel.get_Layer())];
    // Both the manager's switch and the panel's own setting must allow it; an empty stack has
    // nothing to close.
    if (!IsShowCloseLast || !panel.IsShowCloseLastPanel || stack.empty())
        return;
    // Passing true keeps the closed panel's record on the stack, so that it can be shown again
    // later. The name is copied into the parameter, so popping the record does not affect it.
    CloseUIPanel(stack.back().Name, panel.get_Layer(), true, nullptr);
}

// Pops records onto a scratch stack until one matches, deals with it, and puts the others back
// in their order. The scratch stack is the call's own: a re-show inside may close panels too.
template <class Matches>
void LayerManager::CloseMatching(EmHierarchy layer, bool isShowCloseCall, Matches matches, const std::function<void()>& showLast)
{
    std::vector<LayerPanelInfo>& stack = _layerNameStatkArr[Index(layer)];
    std::vector<LayerPanelInfo> tmpStack;
    // Closing B in [A, B, C] moves C aside and pops B, which leaves A as the last record for
    // showLast. If A is kept, it is popped, shown and pushed again; then C goes back on top,
    // giving [A, C]. Without a match every record returns and the stack is unchanged.
    while (!stack.empty()) {
        LayerPanelInfo record = std::move(stack.back());
        stack.pop_back();
        if (!matches(record)) {
            tmpStack.push_back(std::move(record));
            continue;
        }
        // The record goes back before UnloadPanel counts, so a kept panel counts at least 1 and is
        // only deactivated. A panel that is not kept is given back, and its record lets a later
        // re-show load it by name.
        if (isShowCloseCall)
            stack.push_back(record);
        else if (record.IsCloseShowLastPanel)
            showLast();
        UnloadPanel(record, layer);
        break;
    }
    std::vector<LayerPanelInfo>& after = _layerNameStatkArr[Index(layer)];
    while (!tmpStack.empty()) {
        after.push_back(std::move(tmpStack.back()));
        tmpStack.pop_back();
    }
}

void LayerManager::CloseUIPanel(std::string panelName, EmHierarchy layer, bool isShowCloseCall, PanelCallback callback)
{
    QEL_HOTFIX_AT((static_cast<void (LayerManager::*)(std::string, EmHierarchy, bool, PanelCallback)>(&LayerManager::CloseUIPanel)),
                  this, panelName, layer, isShowCloseCall, callback);
    Log::Info("Will CloseUIPanel:{0}", panelName);
    CloseMatching(
        layer, isShowCloseCall, [&](const LayerPanelInfo& record) { return record.Name == panelName; },
        [&] { CloseShowLastPanel(panelName, layer, callback); });
}

void LayerManager::CloseUIPanel(UIPanel& panel, EmHierarchy layer, bool isShowCloseCall, PanelCallback callback)
{
    QEL_HOTFIX_AT((static_cast<void (LayerManager::*)(UIPanel&, EmHierarchy, bool, PanelCallback)>(&LayerManager::CloseUIPanel)),
                  this, panel, layer, isShowCloseCall, callback);
    Log::Info("Will CloseUIPanel:{0}", panel.get_gameObject().get_name());
    // Compares the panel itself, not its name, so that of two copies with the same name only the
    // given one is closed.
    const engine::Ref<UIPanel> closing(panel);
    CloseMatching(
        layer, isShowCloseCall, [&](const LayerPanelInfo& record) { return record.uIPanel == closing; },
        [&] { CloseShowLastPanel(panel, layer, callback); });
}

void LayerManager::CloseShowLastPanel(const std::string& closed, EmHierarchy layer, const PanelCallback& callback)
{
    QEL_HOTFIX_AT((static_cast<void (LayerManager::*)(const std::string&, EmHierarchy, const PanelCallback&)>(
                      &LayerManager::CloseShowLastPanel)),
                  this, closed, layer, callback);
    ShowLastUnless(layer, callback, [&closed](const LayerPanelInfo& previous) { return previous.Name == closed; });
}

void LayerManager::CloseShowLastPanel(UIPanel& closed, EmHierarchy layer, const PanelCallback& callback)
{
    QEL_HOTFIX_AT((static_cast<void (LayerManager::*)(UIPanel&, EmHierarchy, const PanelCallback&)>(&LayerManager::CloseShowLastPanel)),
                  this, closed, layer, callback);
    const engine::Ref<UIPanel> closedPanel(closed);
    ShowLastUnless(layer, callback, [&closedPanel](const LayerPanelInfo& previous) { return previous.uIPanel == closedPanel; });
}

void LayerManager::ShowLastUnless(EmHierarchy layer, const PanelCallback& callback,
                                  const std::function<bool(const LayerPanelInfo&)>& isClosed)
{
    std::vector<LayerPanelInfo>& stack = _layerNameStatkArr[Index(layer)];
    if (!IsCloseShowLast || stack.empty())
        return;
    // Popped before the re-show, which pushes a fresh record; otherwise the panel would be on the
    // stack twice. Moving it out also keeps it valid while the stack changes.
    const LayerPanelInfo previous = std::move(stack.back());
    stack.pop_back();
    // The record is already off the stack here. With [A, A] for one kept panel, closing the top A
    // can drop the lower one too, so UnloadPanel counts 0 and gives the instance back.
    if (previous.LayerHierarchy == EmHierarchy::FloatLayer || isClosed(previous))
        return;
    // The true marks a re-show, so neither call closes a further panel. Only the word panel path
    // receives the callback.
    if (previous.LayerHierarchy == EmHierarchy::WordPanel)
        ShowWordPanel(previous.Name, nullptr, true, callback);
    else
        ShowUIPanelEx(previous.Name, true, nullptr);
}

int LayerManager::GetInstanceNumber(std::string name, EmHierarchy layer) const
{
    QEL_HOTFIX(GetInstanceNumber, name, layer);
    const std::vector<LayerPanelInfo>& stack = _layerNameStatkArr[Index(layer)];
    // Counts the shows recorded on this one layer, not the objects that exist.
    return static_cast<int>(std::ranges::count(stack, name, &LayerPanelInfo::Name));
}

void LayerManager::UnloadPanel(const LayerPanelInfo& record, EmHierarchy layer)
{
    engine::GameObject* object = record.sceneObject.Get();
    if (record.IsInstance) {
        // The closed record is off the stack unless the close was only a hide, so the count tells
        // whether the instance is still needed: 0 gives it back, 1 or more only deactivates it.
        const int count = GetInstanceNumber(record.Name, layer);
        Log::Info("{}，number:{}", record.Name, count);
        if (count == 0) {
            _insDic.erase(record.Name);
            GiveBack(object);
        } else if (object) {
            object->SetActive(false);
        }
    } else {
        // The root is a component of the panel's object, so its content name must be read before
        // that object is given back.
        if (const QelBindingRoot* root = record.root.Get(); root && root->ContentIsObject)
            _insDic.erase(root->ContentName);
        GiveBack(object);
    }
    Log::Info("CloseUIPanel:{0}", record.Name);
}

void LayerManager::CloseAllPanel()
{
    QEL_HOTFIX(CloseAllPanel);
    for (std::size_t layer = 0; layer < LayerCount; ++layer) {
        std::vector<LayerPanelInfo>& stack = _layerNameStatkArr[layer];
        while (!stack.empty()) {
            // Each record is popped before it is unloaded so that the count covers only the
            // remaining ones: a kept panel with two records is hidden at the first, with count 1,
            // and given back at the second, with count 0.
            const LayerPanelInfo record = std::move(stack.back());
            stack.pop_back();
            UnloadPanel(record, static_cast<EmHierarchy>(layer));
        }
    }
}

void LayerManager::InitTransform(engine::Transform& rect, bool isRecursion)
{
    QEL_HOTFIX(InitTransform, rect, isRecursion);
    // Anchors at the corners with zero offsets make the panel fill its parent. A plain transform
    // has no anchors and gets only the resets below.
    if (auto* stretched = dynamic_cast<engine::RectTransform*>(&rect)) {
        stretched->anchorMin = {0, 0};
        stretched->anchorMax = {1, 1};
        stretched->set_offsetMin({0, 0});
        stretched->set_offsetMax({0, 0});
    }
    rect.localScale = {1, 1, 1};
    rect.set_localEulerAngles({0, 0, 0});
    rect.localPosition = {rect.localPosition.x, rect.localPosition.y, 0};
    InitRotation(rect, 0, isRecursion);
}

void LayerManager::InitRotation(engine::Transform& rect, int counter, bool isRecursion)
{
    QEL_HOTFIX(InitRotation, rect, counter, isRecursion);
    ++counter;
    if (counter > RotationResetLimit || rect.get_childCount() == 0)
        return;
    for (int i = 0; i < rect.get_childCount(); ++i) {
        engine::Transform& child = rect.GetChild(i);
        child.set_rotation(engine::Quaternion(1, 0, 0, 0));
        // The nested call passes false, so the reset ends one level further down: started from
        // InitTransform, it reaches the children, and with isRecursion the grandchildren, and
        // counter gets no higher than 2.
        if (isRecursion && child.get_childCount() > 0)
            InitRotation(child, counter, false);
    }
}

} // namespace qel
