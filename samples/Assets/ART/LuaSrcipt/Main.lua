-- The sample case's entry module: the player requires it, then calls Init, SetModule and, once the
-- common canvas is up, Start. Start shows the case's first panel, MainPanel, through the layer
-- manager; the panel's binding root binds the table MainPanel below and calls its onCreate and
-- onShow. The sample has no training steps yet: once its panel is shown it ends its session,
-- which sends the learner back to the host with a normal end.
Main = {}

-- The first panel's table: the panel's binding root finds it by the panel's name, sets
-- MainPanel.Content to itself (so that MainPanel.Content:UpdateView() refreshes the panel's
-- bindings) and calls these without arguments.
MainPanel = {}
-- Shown on the panel's "Step" text by its QelBindText at every UpdateView.
MainPanel.step = "Step 1 of 1: look at the wound"

function MainPanel.onCreate()
    print("sample: MainPanel created")
end

function MainPanel.onShow()
    print("sample: MainPanel shown")
    MainPanel.Content:UpdateView()
    native.EventManager.ExecuteEvent("OnNormalQuit")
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
