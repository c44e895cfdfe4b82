/*
 * Downloads the catalogue, passes it through a temporary file and stages its decoded items in
 * List0, keeping the first apart as the version. A newer version brings up the update question and
 * then ends the program. Otherwise parseTrackEntries() can split List0 into titles (List1) and
 * URLs (List2), so it has to run second.
 */
#include "catalogue/cataloguefile.h"
#include "catalogue/catalogueitems.h"
#include "catalogue/itemreader.h"
#include "catalogue/trackparser.h"
#include "platform/codepage950.h"
#include "platform/inet.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "window/form1.h"

void Form1::fetchCatalogue()
{
    Inet1->Cancel();
    Inet1->setProtocol(Inet::icHTTP);
    Inet1->setURL(addresses().catalogue());
    const QByteArray body = Inet1->OpenURL(Inet::icByteArray);

    CatalogueFile file;
    file.create(body);

    List0->Clear();
    List2->Clear();
    List1->Clear();

    // The bytes become characters before anything else: a double-byte character is never taken for
    // a comma, a quote, a line end or a "|".
    const GeneralValue versionItem = readCatalogueItems(decodeCodePage950(file.openAndReadAll()), *List0).versionItem;
    file.close();
    file.remove();

    // An unquoted 1.20 was read as a number, so it is compared and shown as "1.2".
    if (!(numericValue(versionItem.toText()) > thisversion))
        return;

    const int answer = m_services.boxes->MsgBox(
        QStringLiteral("目前最新版本為Ver") + versionItem.toText() + QStringLiteral("版，是否要進行更新?"), vb::vbYesNo,
        QStringLiteral("是否更新") + numberToText(thisversion));
    if (answer == vb::vbYes)
        m_services.shell->Explorer(addresses().updateArchive(), 2);
    // Reached after either answer: declining the update ends the program too.
    endProgram(0);
}

// The :: selects the free template; the bare name would find this member again.
void Form1::parseTrackEntries()
{
    ::parseTrackEntries(*List0, *List1, *List2, *this);
}
