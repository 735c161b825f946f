#include "browser/AddressEntry.h"
#include "browser/NewWindowRouting.h"
#include "mainwindow/GameBox.h"
#include "platform/forms/MsgBox.h"

// Reloads whatever page the game browser shows; the address strip is not read.
void GameBox::Command4_Click() { WebBrowser1.Refresh(); }

// After a message the typed text stays as it is and the game browser is not touched.
void GameBox::进入平台_Click()
{
    const AddressEntry entry = check_typed_address(U_TxTURL.Text());
    if (!entry.message.empty()) {
        forms::MsgBox(entry.message);
        return;
    }
    U_TxTURL.Text(entry.address);
    WebBrowser1.Navigate(entry.address);
}

// Payment, shop and own-site pages are left to the control, which opens them in the player's
// own web browser. Every other request is taken over: a web page replaces the game page, and an
// address of any other kind is dropped.
void GameBox::IE_NewWindow(const std::string& URL, long, const std::string&, const std::string&, const std::string&,
                           bool& Processed)
{
    if (opens_outside_the_box(URL))
        return;
    Processed = true;
    if (has_web_scheme(URL))
        WebBrowser1.Navigate(URL);
}
