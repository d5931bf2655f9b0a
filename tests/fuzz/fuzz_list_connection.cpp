// Arbitrary list-connection lines through the drain and the list protocol of a lobby whose
// window and lists exist (offscreen): no crash, no hang, no line left in the queue.
#include <cstddef>
#include <cstdint>

#include "offscreen_lobby.h"

namespace {

void Set_Up() {
    Set_Up_Offscreen_Lobby("fuzz_list_connection");
    lobby_form1->Create_Lobby_Layout();
    lobby_form1->Session->After_server_balance();
    lobby_form1->Session->End_Balancer_Phase();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Set_Up(), true);
    (void)ready;
    Settle_Between_Inputs();
    lobby_form1->Context().App_Closing = false;
    lobby_form1->Session->End_Balancer_Phase();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n'))
        if (!line.isEmpty()) lobby_form1->Session->List_Queue.append(line);
    // Each drain handles a slice; a bounded number of them empties the queue.
    for (int k = 0; k < 100000 && !lobby_form1->Session->List_Queue.isEmpty(); ++k)
        lobby_form1->Session->Launch_Traiter_socket_Lobby();
    if (!lobby_form1->Session->List_Queue.isEmpty()) __builtin_trap();
    return 0;
}
