"""Read inside a stopped Lobby by gdb (bench/memory_run.py --stores): the sizes of the stores
that grow with the lines of open tables, and malloc's own account. Prints "STORE name value"
lines. Reads members by name from the debug information: a renamed member shows as an error
line, not as a wrong figure.

    gdb -p PID -batch -nx -iex "set auto-load off" -ex "source bench/memory_stores_gdb.py"
"""

import struct

import gdb  # noqa: F401  (given by gdb)


def ev(text):
    return gdb.parse_and_eval(text)


def deque_size(d):
    impl = d["_M_impl"]
    start, finish = impl["_M_start"], impl["_M_finish"]
    size = start["_M_cur"].dereference().type.sizeof
    per_node = 512 // size if size < 512 else 1
    nodes = (int(finish["_M_node"]) - int(start["_M_node"])) // 8
    return ((nodes - 1) * per_node + (int(finish["_M_cur"]) - int(finish["_M_first"])) // size
            + (int(start["_M_last"]) - int(start["_M_cur"])) // size)


def report(name, value):
    print(f"STORE {name} {value}")


def tables():
    n = int(ev("lobby_form1->ListTables.d.size"))
    stats = history = chat = 0
    table = gdb.lookup_type("TfrmTable").pointer()
    form = gdb.lookup_type("TfHistory").pointer()
    for i in range(n):
        t = ev(f"lobby_form1->ListTables.d.ptr[{i}].wp.value")
        if int(t) == 0:
            continue
        h = t.cast(table).dereference()["History_Form"]["wp"]["value"]
        if int(h) == 0:
            continue
        f = h.cast(form).dereference()
        stats += int(f["setHistory"]["d"]["size"])
        history += deque_size(f["ViewHistory"].dereference()["rows_"])
        chat += deque_size(f["ViewChat"].dereference()["rows_"])
    report("tables", n)
    report("history_stat_entries", stats)
    report("history_rows", history)
    report("history_chat_rows", chat)


def log_ring():
    inferior = gdb.selected_inferior()
    lines = ev("frmLogs->Lines").dereference()
    impl = lines["ring_"]["_M_impl"]
    start, finish = int(impl["_M_start"]), int(impl["_M_finish"])
    raw = bytes(inferior.read_memory(start, finish - start))
    used = reserved = 0
    for i in range(len(raw) // 24):  # QByteArray: data header, characters, size
        header, _, size = struct.unpack_from("<QQq", raw, i * 24)
        used += size
        if header:
            reserved += struct.unpack("<q", bytes(inferior.read_memory(header + 8, 8)))[0]
    report("log_lines", int(lines["count_"]))
    report("log_bytes_used", used)
    report("log_bytes_reserved", reserved)


def malloc_account():
    import os
    import tempfile
    path = os.path.join(tempfile.gettempdir(),
                        f"zentak-malloc-info-{gdb.selected_inferior().pid}.xml")
    f = ev(f'(void*)fopen("{path}", "w")')
    ev(f"(int)malloc_info(0, (void*){int(f)})")
    ev(f"(int)fclose((void*){int(f)})")
    import re
    with open(path) as f:
        text = f.read()
    os.unlink(path)
    # The totals follow the last arena.
    tail = text[text.rfind("</heap>"):]
    free = sum(int(m) for m in re.findall(r'<total type="(?:fast|rest)" count="\d+" size="(\d+)"',
                                          tail))
    system = re.search(r'<system type="current" size="(\d+)"', tail)
    mmap = re.search(r'<total type="mmap" count="\d+" size="(\d+)"', tail)
    report("malloc_free_bytes", free)
    if system:
        report("malloc_arena_bytes", int(system.group(1)))
        report("malloc_in_use_bytes", int(system.group(1)) - free)
    if mmap:
        report("malloc_mmap_bytes", int(mmap.group(1)))


for part in (tables, log_ring, malloc_account):
    try:
        part()
    except Exception as e:  # noqa: BLE001  (one part unreadable, the others still count)
        print(f"STORE-ERROR {part.__name__}: {e}")
