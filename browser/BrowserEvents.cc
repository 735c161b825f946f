#include "browser/PageQuieting.h"
#include "mainwindow/GameBox.h"

// The controls' own prompts stay off from their first download on.
void GameBox::WebBrowser1_DownloadBegin() { WebBrowser1.Silent(true); }
void GameBox::WebBrowser1_DownloadComplete() { WebBrowser1.Silent(true); }
void GameBox::WebBrowser2_DownloadBegin() { WebBrowser2.Silent(true); }
void GameBox::WebBrowser2_DownloadComplete() { WebBrowser2.Silent(true); }

// Every request goes on to the old-style NewWindow, where IE_NewWindow routes it.
void GameBox::WebBrowser1_NewWindow2(bool& Cancel) { Cancel = false; }

// Before any script of a new top-level document runs.
void GameBox::WebBrowser1_NewDocument(const std::string& URL) { quiet_new_document(WebBrowser1, URL); }
void GameBox::WebBrowser2_NewDocument(const std::string& URL) { quiet_new_document(WebBrowser2, URL); }

// For the top page and for every frame; the scripts always go to the top-level document.
void GameBox::WebBrowser1_NavigateComplete2(const std::string& URL) { suppress_page_dialogs(WebBrowser1, URL); }
void GameBox::WebBrowser2_NavigateComplete2(const std::string& URL) { suppress_page_dialogs(WebBrowser2, URL); }
