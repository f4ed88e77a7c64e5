' The ribbon control as a script drives it through the registered library: made by its ProgID,
' its events handled by the Subs below, every adding call given variables by reference, optional
' arguments left out, errors caught and read from Err, the host's image list and form given to it.
Option Explicit

Dim events: events = ""
Dim lastId, lastCaption, handlerSaw

Sub Ribbon_TabClick(Id, Caption)
    events = events & "TabClick(" & Id & "," & Caption & ");"
    lastId = Id
    lastCaption = Caption
    ' The control may be called from inside its own event.
    handlerSaw = Ribbon.TabSearch(Id)
End Sub

Dim Ribbon: Set Ribbon = Host.CreateControl("Corvane.DEREdededUriderav", "Ribbon")

' ---- A new control ---------------------------------------------------------------------
Host.Equal Ribbon.Caption, "", "a new control's Caption is empty"
Host.Equal Ribbon.UsePermissions, False, "a new control does not filter additions"
Host.Equal Ribbon.ShowCustomMenu, False, "no custom menu at first"
Host.Equal Ribbon.ImageSize, 0, "ImageSize starts at SizeNormal"
Host.Equal Ribbon.Permissions, "", "no permission list"
' The platform's font object reports the face and size it realised: the face it gives for
' Tahoma, and 8 points as the nearest size a whole number of pixels high.
Dim probe: Set probe = Host.CreateControl("Corvane.DEREdededUriderav").Font
probe.Name = "Tahoma"
Host.Equal Ribbon.Font.Name, probe.Name, "the control's font is Tahoma"
Host.Equal Round(Ribbon.Font.Size), 8, "of size 8"

' ---- Simple properties -----------------------------------------------------------------
Ribbon.Caption = "Sales - Q3"
Host.Equal Ribbon.Caption, "Sales - Q3", "Caption keeps what was set"
Ribbon.ImageSize = 2
Host.Equal Ribbon.ImageSize, 2, "ImageSize keeps what was set"
Ribbon.ShowCustomMenu = True
Host.Equal Ribbon.ShowCustomMenu, True, "ShowCustomMenu keeps what was set"
Ribbon.ShowCustomMenu = False
Ribbon.Theme = 2
Ribbon.LoadTheme 1

' ---- The host's image list and form as script objects -----------------------------------
Dim images: Set images = Host.ImageList
images.Add "open"
images.Add "save"
Ribbon.ImageList = images
Ribbon.Icon = "save"
Set Ribbon.ParentForm = Host.Form
Dim form: Set form = Host.Form
form.ClearCalls
Ribbon.FreezeWindow form, True
Ribbon.FreezeWindow form
Ribbon.FreezeWindow form, False
Host.Equal form.Reads, "hwnd; hwnd", "FreezeWindow locks the form's window by its hwnd, true when left out"
Host.Equal form.Calls, "", "the form was not moved or changed"

' ---- Tabs: captions written back, stored captions seen in the events ---------------------
Dim id, cap, visible, pos
id = "home": cap = "tools & options": visible = True
pos = Ribbon.AddTab(id, cap, visible)
Host.Equal pos, 0, "the first tab is at 0"
Host.Equal TypeName(pos), "Long", "AddTab returns a Long"
Host.Equal cap, "Tools && Options", "AddTab writes the prepared caption back"
Host.Equal id, "home", "the identifier is left as it was"
Host.Equal visible, True, "the visible flag is left as it was"

id = "insert": cap = "first" & vbCrLf & "line": visible = True
Host.Equal Ribbon.AddTab(id, cap, visible), 1, "the second tab is at 1"
Host.Equal cap, "First Line", "a line break in a tab caption becomes a space"

Dim hidden: hidden = False
Host.Equal Ribbon.AddTab("view", "view", hidden), 2, "a tab that cannot be clicked is added too"

Host.Equal Ribbon.TabSearch("HOME"), 0, "TabSearch ignores case"
Host.Equal Ribbon.TabSearch(" home"), -1, "TabSearch does not trim"
Host.Equal TypeName(Ribbon.TabSearch("home")), "Integer", "TabSearch returns an Integer"

events = ""
Ribbon.TabShow "INSERT"
Host.Equal events, "TabClick(insert,First Line);", "TabShow raises TabClick with the stored identifier and caption"
Host.Equal handlerSaw, 1, "the handler called the control back"
events = ""
Ribbon.TabHide "view"
Host.Equal events, "TabClick(home,Tools && Options);", "TabHide clicks the first tab"

pos = 1
Ribbon.EditTab pos, "edited tab"
Host.Equal pos, 1, "EditTab leaves its position argument as it was"
Ribbon.RenameTab "home", "start\page"
events = ""
Ribbon.TabShow "insert"
Ribbon.TabShow "home"
Host.Equal events, "TabClick(insert,Edited Tab);TabClick(home,Start\Page);", "EditTab and RenameTab change the stored captions"
events = ""
Dim index: index = 1
Ribbon.TabSelect index
Host.Equal events, "", "TabSelect raises no event"
Host.Equal index, 1, "and leaves its index argument as it was"
index = 0
Ribbon.TabSelect index
Ribbon.RenameTab "nosuchtab", "x"

' ---- Categories and buttons ------------------------------------------------------------
Dim catId, catTab, catCap, dlg
catId = "clip": catTab = "home": catCap = "print & export": dlg = True
Ribbon.AddCat catId, catTab, catCap, dlg, "Clipboard tools"
Host.Equal catCap, "Print && Export", "AddCat doubles ampersands and writes the caption back"
Host.Equal dlg, True, "the dialog flag is left as it was"

Dim bId, bCat, bCap, bPic, bMore, bTip, bSplit
bId = "paste": bCat = "clip": bCap = "new file": bPic = 1: bMore = False: bTip = "": bSplit = True
Ribbon.AddButton bId, bCat, bCap, bPic, bMore, bTip, bSplit
Host.Equal bCap, "New File", "a split caption without a tooltip comes back on one line"
Host.Equal bTip, "", "an empty tooltip stays empty"
Host.Equal bPic, 1, "the picture index is left as it was"
Host.Equal TypeName(bPic), "Integer", "with its type"

bId = "cut": bCap = "print & export": bPic = "open": bTip = "Cut a" & vbCrLf & "file": bSplit = False
Ribbon.AddButton bId, bCat, bCap, bPic, bMore, bTip, bSplit
Host.Equal bCap, "Print & Export", "AddButton keeps single ampersands"
Host.Equal bTip, "Cut a file", "a tooltip's line break becomes a space"

Dim eTip: eTip = "Save a" & vbCrLf & "copy"
Ribbon.EditButton "cut", "save", 2, , eTip
Host.Equal eTip, "Save acopy", "EditButton removes a tooltip's line breaks and writes it back"
Ribbon.EditButton "cut", "Save", 1
Ribbon.EditButton "cut", "Copy", 1, True, "", False, "text", "copy"
Ribbon.AddButtonMenu "copy", "copyAll", "Copy all"
Ribbon.AddButtonMenu "copy", "copyMore", "More", True

Dim lCap, lMore, lTip, lSplit
lCap = "net total": lMore = False: lTip = "": lSplit = True
Ribbon.AddLabel "total", "clip", lCap, lMore, lTip, lSplit, "0.00"
Host.Equal lCap, "Net Total", "AddLabel writes a split caption back on one line"
Ribbon.EditLabel "total", "Gross total", "1.00", "", False
Ribbon.LabelUpdate "total", "12"

' ---- Field items -----------------------------------------------------------------------
Dim fCap, fTip
fCap = "  find  text ": fTip = ""
Ribbon.AddTextBox "find", "clip", fCap, fTip, "txtFind", 1500
Host.Equal fCap, "Find  Text", "AddTextBox writes the normalised caption back"
fCap = "city": fTip = "Pick" & vbCrLf & "a city"
Ribbon.AddComboBox "city", "clip", fCap, fTip, "cboCity", 1200
Host.Equal fTip, "Pick a city", "AddComboBox writes the tooltip back on one line"
fCap = "due": fTip = ""
Ribbon.AddDatePicker "due", "clip", fCap, fTip, "dpDue"
Host.Equal fCap, "Due", "AddDatePicker writes the caption back"
Dim progWidth: progWidth = 1400
fCap = "load": fTip = "Loading"
Ribbon.AddProgressBar "load", "clip", fCap, fTip, "pbLoad", progWidth, 0, 10
Host.Equal progWidth, 1400, "the progress bar's width is left as it was"
Ribbon.Refresh

Dim tbName, tbValue
tbName = "TXTFIND": tbValue = "quarterly"
Ribbon.TextBoxSetText tbName, tbValue
Host.Equal Ribbon.TextBoxGetText("txtFind"), "quarterly", "a text box is found by its name in any case"
Host.Equal tbValue, "quarterly", "the text argument is left as it was"
Host.Equal Ribbon.TextBoxGetText("nosuchbox"), "", "an unknown text box gives empty text"

Ribbon.DatePickerSetDate "dpDue", "2024-03-05"
Host.Equal Ribbon.DatePickerGetDate("dpDue"), "2024-03-05", "a date picker without a format shows yyyy-mm-dd"
Host.Equal Ribbon.DatePickerGetDate("nosuchpicker"), "", "an unknown date picker gives empty text"

Ribbon.AddComboBoxItem "cboCity", "Paris"
Ribbon.AddComboBoxItem "cboCity", "Lyon"
Ribbon.ComboBoxRefresh
Host.Equal Ribbon.ComboBoxGetText("nosuchcombo"), "", "an unknown combo box gives empty text"
Ribbon.ComboBoxClear "CBOCITY"

Dim pbMax, pbMin, pbValue
pbMax = 10: pbMin = 2
Ribbon.ProgressBarReset "pbLoad", pbMax, pbMin
Ribbon.ProgressBarReset "pbLoad", pbMax
pbValue = 4
Ribbon.ProgressBarUpdate "pbLoad", pbValue
Host.Equal pbMax & "," & pbMin & "," & pbValue, "10,2,4", "the progress bar's arguments are left as they were"

' ---- Quick-access bar, logo and window ---------------------------------------------------
Ribbon.Resize
Dim tId, tCap, tPic, tTip
tId = "undo": tCap = "undo" & vbCrLf & "last": tPic = "open": tTip = ""
Ribbon.AddTopButton tId, tCap, tPic, tTip
Host.Equal tCap, "undo last", "an empty tooltip: the caption comes back on one line"
Dim tNew: tNew = "redo"
tCap = "  redo  all "
tTip = "Redo"
Ribbon.EditTopButton tId, tNew, tCap, tPic, tTip
Host.Equal tCap, "Redo  All", "EditTopButton writes the normalised caption back"
Dim logo: logo = 480
Ribbon.ResizeLogo logo
Host.Equal logo, 480, "ResizeLogo leaves its size argument as it was"

Dim silver: Set silver = Ribbon.LoadResourcePicture(140, "SILVER")
Host.Equal silver.Width, 79, "three pixels wide"
Host.Equal silver.Height, 1746, "66 pixels high"

' ---- Permissions -----------------------------------------------------------------------
Ribbon.Permissions = "save;Print"
Ribbon.UsePermissions = True
Host.Equal Ribbon.AddTab("open", "Open", True), 0, "a refused tab gives 0"
Host.Equal Ribbon.TabSearch("open"), -1, "and is not recorded"
Host.Equal Ribbon.AddTab("SAVE", "Save", True), 3, "a permitted tab is added"
Ribbon.UsePermissions = False

' ---- Fonts -----------------------------------------------------------------------------
Dim other: Set other = Host.CreateControl("Corvane.DEREdededUriderav")
Dim otherFont: Set otherFont = other.Font
otherFont.Name = "Courier New"
otherFont.Size = 12
Set Ribbon.Font = otherFont
Host.Equal Ribbon.Font.Name, otherFont.Name, "Font set by reference copies the name"
Host.Equal Ribbon.Font.Size, 12, "and the size"
Host.Check Not (Ribbon.Font Is otherFont), "the control keeps its own font object"

' ---- Errors ----------------------------------------------------------------------------
On Error Resume Next
Dim bad
Set bad = Ribbon.LoadResourcePicture(101, "NOSUCHTYPE")
Host.Equal Err.Number, 326, "a missing resource fails"
Host.Equal Err.Description, "Resource with identifier '101' of type 'NOSUCHTYPE' not found", "with the resource error's description"
Host.Equal Err.Source, "Corvane.LoadResourcePicture", "raised by the library's loader"
Err.Clear

Ribbon.AddTab "a", , True
Host.Equal Err.Number, 449, "a required argument left out"
Err.Clear
Ribbon.Refresh 1
Host.Equal Err.Number, 450, "too many arguments"
Err.Clear
Ribbon.ImageSize = "large"
Host.Equal Err.Number, 13, "a value that does not convert"
Err.Clear
Ribbon.ImageSize = 70000
Host.Equal Err.Number, 0, "a value beyond 16 bits is no error"
Host.Equal Ribbon.ImageSize, 2, "and leaves ImageSize as it was"
Err.Clear
Dim theme: theme = Ribbon.Theme
Host.Equal Err.Number, 438, "Theme cannot be read"
Err.Clear
Ribbon.Frobnicate
Host.Equal Err.Number, 438, "an unknown member"
Err.Clear
On Error GoTo 0

' ---- Clear -----------------------------------------------------------------------------
Ribbon.Clear
Host.Equal Ribbon.TabSearch("home"), -1, "Clear forgets the tabs"
Host.Equal Ribbon.AddTab("home", "Home", True), 0, "the next tab is at 0 again"
Host.Equal Ribbon.Caption, "Sales - Q3", "Clear keeps the Caption"
