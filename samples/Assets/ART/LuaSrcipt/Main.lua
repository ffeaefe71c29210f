-- The sample case's entry module: the player requires it, then calls Init, SetModule and, once the
-- common canvas is up, Start. The sample has no training steps: it ends its session at once, which
-- sends the learner back to the host with a normal end.
Main = {}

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
    native.EventManager.ExecuteEvent("OnNormalQuit")
end

function Main:Restart()
    self:Start()
end
