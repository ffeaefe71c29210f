-- The sample case's entry module: the player requires it, then calls Init, SetModule and, once the
-- common canvas is up, Start. Start shows the case's first panel, MainPanel, through the layer
-- manager; the panel's binding root binds the table MainPanel below and calls its onCreate and
-- onShow. The sample has no training steps yet: once its panel is shown it ends its session,
-- which sends the learner back to the host with a normal end.
Main = {}

-- The first panel's table: the panel's binding root finds it by the panel's name, sets
-- MainPanel.Content to itself (so that MainPanel.Content:UpdateView() refreshes the panel's
-- bindings) and calls these without arguments. Its list of steps is bound: the QelBindItemList on
-- "Steps" shows MainPanel.steps, one row per element, each row's QelItemRoot holding its element.
MainPanel = {
    -- Shown on the panel's "Step" text by its QelBindText at every UpdateView.
    step = "Step 1 of 1: look at the wound",
    steps = {
        { title = "Look at the wound" },
        { title = "Clean it" },
        { title = "Dress it" },
    },
}

function MainPanel.onCreate()
    print("sample: MainPanel created")
end

-- What the screen adaptation made of this screen: the canvas's published scale factor and the
-- panel's scale (enlarged on screens narrower than 16:9). Both are checked a second after the
-- panel appears, so the sample reports them when its pool of spare rows is ready, 70 frames on.
local function ReportScreen(steps)
    local panel = MainPanel.Content:GetObject().transform
    print(string.format("sample: canvas scale %.8g, panel scale %.8g", native.CanvasScalerAdjust.ScaleFactor,
        panel.localScale.x))
    local names = {}
    for i = 0, steps.childCount - 1 do
        local row = steps:GetChild(i)
        if row.gameObject.activeSelf then
            names[#names + 1] = row.gameObject.name
        end
    end
    print("sample: step rows " .. table.concat(names, ", "))
end

function MainPanel.onShow()
    print("sample: MainPanel shown")
    MainPanel.Content:UpdateView()
    local panel = MainPanel.Content:GetObject().transform
    local content = panel:Find("Steps/Content")
    local spare = MainPanel.Content.BindingList[1]
    spare.OnCreateEnd = function()
        spare.OnCreateEnd = nil
        ReportScreen(content)
        native.EventManager.ExecuteEvent("OnNormalQuit")
    end
    spare:Discard(spare:GetItem())
end

function Main:Init(args)
    self.args = args
    print("sample: Init with " .. #args .. " process arguments")
end

function Main:SetModule(value)
    self.module = value
    print("sample: module " .. tostring(value))
end

function Main:StartHotRenewal(callback)
    callback()
end

function Main:Start()
    print("sample: Start")
    local line = native.StringBuilder("sample: started on ")
    line:Append(native.DateTime.Now:ToString("yyyy年MM月dd日 dddd HH:mm"))
    print(line:ToString())
    native.LayerManager.Ins:ShowUIPanelLuaEx("MainPanel", function()
        print("sample: MainPanel is up")
    end)
end

function Main:Restart()
    self:Start()
end
