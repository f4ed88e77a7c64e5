' The host's own objects, with no library: the form records what is done to it, the image list
' gives platform pictures by position and by key, and Equal compares values as documented.
Option Explicit

Dim form: Set form = Host.Form
Host.Equal form.Left, 1200, "form starts at its design left"
Host.Equal TypeName(form.Left), "Single", "form geometry is Single"
Host.Equal form.ScaleWidth, form.Width - 120, "client width is inside the border"
form.Move 300, 450
Host.Equal form.Left, 300, "Move sets Left"
Host.Equal form.Top, 450, "Move sets Top"
Host.Equal form.Width, 9600, "Move without a width keeps it"
form.Move 10, , 5000
Host.Equal form.Top, 450, "a left-out Top stays"
Host.Equal form.Width, 5000, "Move sets Width"
form.WindowState = 2
form.Caption = "Main"
Host.Equal form.WindowState, 2, "WindowState is kept"
Host.Equal TypeName(form.WindowState), "Integer", "WindowState is an Integer"
Host.Equal form.Calls, "Move 300, 450; Move 10, 5000; WindowState = 2; Caption = ""Main""", "calls recorded"
form.ClearCalls
Dim handle: handle = form.hwnd
Host.Equal form.Width + form.ScaleHeight > 0, True, "reads are recorded"
form.Unload
Host.Equal form.Calls, "Unload", "record starts again"
Host.Equal form.Reads, "hwnd; Width; ScaleHeight", "reads in order, by name"
Host.Check form.Unloaded, "Unload is seen"

On Error Resume Next
form.WindowState = 7
Host.Equal Err.Number, 380, "a window state out of range is refused"
Err.Clear
On Error GoTo 0

Dim images: Set images = Host.ImageList
Host.Equal images.Add("open"), 1, "first image is at 1"
Host.Equal images.Add("save"), 2, "second image is at 2"
Host.Equal images.Count, 2, "two images"
Host.Equal images.ListImages.Count, 2, "the collection counts them too"
Host.Equal images.ListImages(2).Key, "save", "ListImages(i) is Item(i)"
Host.Equal images.ListImages.Item("open").Index, 1, "Item by key"
Dim pic: Set pic = images.ListImages(1).Picture
Host.Equal pic.Type, 1, "the picture is a bitmap"
Host.Check pic.Handle <> 0, "the picture has a bitmap handle"
Host.Equal pic.Width, 423, "16 pixels are 423 HIMETRIC wide"
Host.Equal images.ListImages("save").Picture, images.ListImages(2).Picture, "one picture per image"
Host.Check Not (images.ListImages(1).Picture Is images.ListImages(2).Picture), "each image its own picture"

On Error Resume Next
Dim missing: Set missing = images.ListImages(3)
Host.Equal Err.Number, 35601, "a position the list lacks"
Err.Clear
images.Add "open"
Host.Equal Err.Number, 35602, "a key twice"
Host.Equal Err.Source, "Host", "the host names itself as the source"
Err.Clear
Host.CreateControl "No.SuchControl", "x"
Host.Check Err.Number <> 0, "an unknown ProgID fails"
Host.Check InStr(Err.Description, "No.SuchControl") > 0, "the failure names the ProgID"
Err.Clear
On Error GoTo 0

' Equal: strings exactly, numbers by value, booleans with booleans, objects by identity.
Host.Equal 5, CLng(5), "Integer and Long of one value"
Host.Equal CSng(2.5), 2.5, "Single and Double of one value"
Host.Equal "a", "a", "same strings"
Host.Equal True, True, "same booleans"
Host.Equal Empty, Empty, "Empty"
Host.Equal form, Host.Form, "the same form each time"
Host.Log "host objects checked"
