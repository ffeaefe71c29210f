-- The sample case, an intravenous infusion: the player requires this module, then calls Init,
-- SetModule and, once the common canvas is up, Start. Start shows the case's panel, MainPanel,
-- through the layer manager; the panel's binding root binds the table MainPanel below and calls
-- its onCreate and onShow. The learner presses Start, which plays the case's procedure timeline
-- (its steps narrate what to do), ticks the checklist, drags the tourniquet and the cannula onto
-- the arm, sets the drip rate, answers the quiz and submits: the steps become the score record,
-- which is sent before the case ends normally.
-- A learner who has not pressed Start once the screen has been checked leaves without a score.
Main = {}

-- The panel's table: the panel's binding root finds it by the panel's name, sets
-- MainPanel.Content to itself (so that MainPanel.Content:UpdateView() refreshes the panel's
-- bindings) and calls these without arguments. Its list of steps is bound: the QelBindItemList on
-- "Steps" shows MainPanel.steps, one row per element, each row's QelItemRoot holding its element.
MainPanel = {
    -- Shown on the panel's "Step" text by its QelBindText at every UpdateView.
    step = "Prepare the infusion",
    steps = {
        { title = "Prepare" },
        { title = "Check" },
        { title = "Answer" },
    },
    -- The checklist, shown on its toggles (QelBindToggle) and changed by them.
    handsWashed = false,
    orderChecked = false,
    allergyAsked = false,
    -- The drip rate in drops a second, set on the slider (QelBindSlider) and dripped by the
    -- QelBindVenousTransfusionDropLiquid on "Drip". 40 to 60 drops a minute is right for an adult.
    -- "Rate" shows it in drops a minute (QelBindText on `dripRateText`).
    dripRate = 0,
    -- Set by Start: shows "Procedure" (QelBindActive), whose QelBindProcedure then plays the
    -- timeline Timeline/Infusion.playable and calls the step functions below (RegPath `started`).
    started = false,
    -- The quiz: per question its text key, its answers' keys and the number of the right one; the
    -- learner's answers. The question shows on "Quiz/Question" (QelBindText on `question`), its
    -- answers as the rows of the QelBindItemList on "Quiz" (`quizAnswers`), one button each.
    quiz = { { question = "quiz_question", answers = { "quiz_answer_a", "quiz_answer_b" }, right = 1 } },
    answers = {},
}

-- Milliseconds since the epoch, as the score record reads step times.
local function Now()
    return os.time() * 1000
end

-- Fills the quiz's question and answer rows in the learner's language; each row's `pick` is
-- what its button calls.
local function ShowQuestion(index)
    local languages = native.LanguageManager.Ins
    local question = MainPanel.quiz[index]
    MainPanel.question = languages:Translate(question.question)
    MainPanel.quizAnswers = {}
    for i, key in ipairs(question.answers) do
        MainPanel.quizAnswers[i] = { text = languages:Translate(key), pick = function()
            MainPanel.answers[index] = i
            print("sample: quiz answer " .. i)
        end }
    end
    MainPanel.Content:UpdateView()
end

-- The text key of what the learner is told now; shown on "Step" in the learner's language.
local narration

local function ShowNarration()
    if narration then
        MainPanel.step = native.LanguageManager.Ins:Translate(narration)
        MainPanel.Content:UpdateFiled("step")
    end
end

local function ShowRate()
    if MainPanel.dripPerMinute then
        MainPanel.dripRateText = string.format(native.LanguageManager.Ins:Translate("drip_rate"), MainPanel.dripPerMinute)
        MainPanel.Content:UpdateFiled("dripRateText")
    end
end

-- The procedure's steps: when the timeline reaches a step clip, the QelBindProcedure on
-- "Procedure" calls the function named by the clip's FunctionName. The last step pauses the
-- timeline (its IsPause) while the learner works.
function MainPanel.stepIntroduce()
    narration = "narration_intro"
    ShowNarration()
    print("sample: step stepIntroduce")
end

function MainPanel.stepPrepare()
    narration = "narration_prepare"
    ShowNarration()
    print("sample: step stepPrepare")
end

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
    ShowQuestion(1)
    local panel = MainPanel.Content:GetObject().transform
    local content = panel:Find("Steps/Content")
    local spare = MainPanel.Content.BindingList[1]
    spare.OnCreateEnd = function()
        spare.OnCreateEnd = nil
        ReportScreen(content)
        if not MainPanel.startTime then
            print("sample: nobody pressed Start; the case ends without a score")
            native.EventManager.ExecuteEvent("OnNormalQuit")
        end
    end
    spare:Discard(spare:GetItem())
end

-- The menu: Start begins the exercise, Language switches between Chinese and English.
function MainPanel.onStart()
    MainPanel.startTime = MainPanel.startTime or Now()
    MainPanel.started = true
    MainPanel.Content:UpdateView()
    print("sample: started")
end

function MainPanel.onLanguage()
    local languages = native.LanguageManager.Ins
    languages.Language = 1 - languages.Language
    print("sample: language " .. languages.Language .. ", start reads " .. languages:Translate("start"))
    ShowQuestion(1)
    ShowNarration()
    ShowRate()
end

function MainPanel.onHands(isOn) MainPanel.handsWashed = isOn end
function MainPanel.onOrder(isOn) MainPanel.orderChecked = isOn end
function MainPanel.onAllergy(isOn) MainPanel.allergyAsked = isOn end

-- The arm: the QelBindDragEx on "Pieces" calls these with "Drag" while a piece moves and, when it
-- is let go, with "true"/"false" (it sits in its own slot) and "true"/"false" (both slots taken).
function MainPanel.onTourniquet(right, all)
    if all then MainPanel.tourniquetPlaced = right == "true" end
end
function MainPanel.onCannula(right, all)
    if all then
        MainPanel.cannulaPlaced = right == "true"
        print("sample: cannula in its place " .. right .. ", both on the arm " .. all)
    end
end

function MainPanel.onDripRate(rate)
    MainPanel.dripRate = rate
    MainPanel.dripPerMinute = math.floor(rate * 60 + 0.5)
    MainPanel.Content:UpdateFiled("dripRate")
    ShowRate()
    print(string.format("sample: drip rate %d drops a minute", MainPanel.dripPerMinute))
end

-- One scored step: full marks when done, none otherwise.
local function Step(model, title, done)
    return { model = model, title = title, childId = title, score = done and 5 or 0, maxScore = 5,
             repeatCount = 0, startTime = MainPanel.startTime, endTime = Now() }
end

-- Submit turns what the learner did into the step tables; the QelBindSetupSubmit on "StepSubmit"
-- hands them to the QelGetSetupCount on "Score", which builds the score record. The case then sends
-- it and ends.
function MainPanel.onSubmit()
    if not MainPanel.startTime then
        return
    end
    MainPanel.record = {
        Step("Preparation", "Wash hands", MainPanel.handsWashed),
        Step("Preparation", "Check the order", MainPanel.orderChecked),
        Step("Preparation", "Ask about allergies", MainPanel.allergyAsked),
        Step("Infusion", "Place the tourniquet and the cannula", MainPanel.tourniquetPlaced and MainPanel.cannulaPlaced),
        Step("Infusion", "Set the drip rate", MainPanel.dripRate >= 40 / 60 and MainPanel.dripRate <= 1),
    }
    for i, question in ipairs(MainPanel.quiz) do
        local title = native.LanguageManager.Ins:Translate(question.question)
        table.insert(MainPanel.record, Step("Quiz", title, MainPanel.answers[i] == question.right))
    end
    MainPanel.submit = true
    MainPanel.Content:UpdateView()
    MainPanel.submit = false
    print("sample: submitted")
    native.EventManager.ExecuteEvent("SendScoreData")
    native.EventManager.ExecuteEvent("PutEndQuit")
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
