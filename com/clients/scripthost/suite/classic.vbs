' The classic control as a script drives it through the registered library: made by its ProgID,
' its four adding calls given variables by reference, optional arguments left out, and the
' errors it lets through (full lists, the host's image list failing) read from Err.
Option Explicit

Dim Classic: Set Classic = Host.CreateControl("Corvane.VERIrazarUravuduz", "Classic")

Host.Equal Classic.Caption, "", "a new control's Caption is empty"
Host.Equal Classic.ShowCustomMenu, False, "no custom menu at first"
Host.Equal Classic.Theme, 0, "a new control's Theme is 0"
Classic.Caption = "Sales - Q3"
Host.Equal Classic.Caption, "Sales - Q3", "Caption keeps what was set"
Classic.ShowCustomMenu = True
Host.Equal Classic.ShowCustomMenu, True, "ShowCustomMenu keeps what was set"
Classic.Theme = 2
Host.Equal Classic.Theme, 2, "Theme keeps the value it was given"
Host.Equal TypeName(Classic.Theme), "Integer", "with its type"
Host.Equal IsEmpty(Classic.LoadTheme(1)), True, "LoadTheme returns Empty"
Host.Equal Classic.Theme, 2, "LoadTheme does not store the theme"

' ---- The image list is needed before any picture ---------------------------------------
On Error Resume Next
Classic.AddButton "early", "grp", "Early", 1
Host.Equal Err.Number, 91, "a button before the image list fails"
Host.Equal Err.Source, "VERIrazarUravuduz", "raised by the control"
Err.Clear
On Error GoTo 0

Dim images: Set images = Host.ImageList
images.Add "open"
images.Add "save"
Classic.ImageList = images
Classic.Icon = 2

' ---- Adding calls: every string, integer and flag by reference ---------------------------
Dim id, tabId, cap, dlg, pic, more, tip, result
id = "home": cap = "first" & vbCrLf & "tab"
result = Classic.AddTab(id, cap)
Host.Equal result, False, "AddTab returns False"
Host.Equal cap, "first tab", "AddTab writes the caption back with a blank for the line break"
Host.Equal id, "home", "the identifier is left as it was"

id = "grp": tabId = "home": cap = "clip" & vbCrLf & "board": dlg = True
Host.Equal Classic.AddCat(id, tabId, cap, dlg), False, "AddCat returns False"
Host.Equal cap, "clip board", "AddCat writes the caption back"
Host.Equal dlg, True, "the dialog flag is left as it was"

id = "go": cap = "go" & vbCrLf & "on": pic = 1
Host.Equal Classic.AddButton(id, "grp", cap, pic), False, "AddButton returns False"
Host.Equal cap, "go on", "without a tooltip the caption comes back on one line"
Host.Equal pic, 1, "the picture index is left as it was"

cap = "stop": pic = 2: more = True: tip = "Stop" & vbCrLf & "now"
Classic.AddButton "stop", "grp", cap, pic, more, tip
Host.Equal tip, "Stop now", "a given tooltip comes back on one line"
Host.Equal cap, "stop", "and the caption is left as it was"

cap = "Undo" & vbCrLf & "it": pic = 1
Host.Equal Classic.AddTopButton("undo", cap, pic), False, "AddTopButton returns False"
Host.Equal cap, "Undo it", "AddTopButton writes the caption back on one line"
Classic.Refresh
Classic.Resize

Dim silver: Set silver = Classic.LoadResPicture(140, "SILVER")
Host.Equal silver.Width, 79, "LoadResPicture gives the three pixel wide picture"

' ---- Errors the control lets through ---------------------------------------------------
On Error Resume Next
Classic.AddButton "none", "grp", "No picture", 9
Host.Equal Err.Number, 35601, "an image the list lacks fails with the list's error"
Host.Equal Err.Description, "Element not found", "with the list's description"
Host.Equal Err.Source, "Host", "and the list as its source"
Err.Clear

Dim i
For i = 2 To 31
    Classic.AddTab "t" & i, "Tab " & i
Next
Host.Equal Err.Number, 0, "31 tabs fit"
Classic.AddTab "t32", "Tab 32"
Host.Equal Err.Number, 9, "a 32nd tab fails"
Host.Equal Err.Description, "Subscript out of range", "with the standard description"
Host.Equal Err.Source, "Corvane.VERIrazarUravuduz", "raised by the control's own check"
Err.Clear

Set Classic.ImageList = Nothing
Host.Equal Err.Number, 0, "Nothing is an object reference"
Err.Clear
Classic.ImageList = 5
Host.Equal Err.Number, 13, "an image list that is no object"
Err.Clear
Dim list: list = Classic.ImageList
Host.Equal Err.Number, 438, "ImageList cannot be read"
Err.Clear
On Error GoTo 0
Classic.Refresh
