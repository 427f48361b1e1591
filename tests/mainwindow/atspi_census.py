#!/usr/bin/python3
"""What a screen reader hears of one window, read from the accessibility bus.

  atspi_census.py check              exit 0 when the bus can be read from here
  atspi_census.py PID TITLE          walks the window titled TITLE of the
                                     program with that process id

For the window it prints one line "window|ROLE|TITLE", then for every
control a user operates that is on screen one line

  ok|ROLE|SPOKEN|VALUE|STATES|PART        named by what it is for
  unnamed|ROLE|NAME|VALUE|STATES|PART     no name, or a name that only
                                          repeats the value the control holds

SPOKEN is what is spoken for the control's purpose: its name, or for a
control whose name is its value (a combo box on this desktop) the label it
is labelled by. PART is "part" for the text field of a combo box (spoken
as the combo box it belongs to), else empty. Fields are separated by "|" (a "|" inside one is "/").
Exit 2 when no such program or window is on the bus.
"""
import sys
import warnings

warnings.simplefilter('ignore')
try:
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi
except (ImportError, ValueError) as e:
    print(f'no python-gi with Atspi 2.0: {e}')
    sys.exit(3)

OPERATED = {
    'push button', 'toggle button', 'check box', 'radio button', 'combo box',
    'text', 'entry', 'password text', 'spin button', 'slider', 'list',
    'list box', 'table', 'tree', 'tree table', 'page tab list', 'menu button',
}
WINDOWS = ('frame', 'dialog', 'window', 'alert', 'file chooser')


def plain(s):
    return (s or '').replace('&', '').strip()


def children(node):
    for i in range(node.get_child_count()):
        c = node.get_child_at_index(i)
        if c is not None:
            yield c


def walk(node):
    yield node
    for c in children(node):
        yield from walk(c)


def text_of(node):
    try:
        t = node.get_text_iface()
        if t is not None:
            return Atspi.Text.get_text(t, 0, Atspi.Text.get_character_count(t)) or ''
    except Exception:
        pass
    return ''


def value_of(node, role):
    """The value the control holds, as a screen reader reads it."""
    if role == 'combo box':
        for c in children(node):
            if c.get_role_name() in ('text', 'entry'):
                return text_of(c)
        for c in children(node):
            sel = c.get_selection_iface()
            if sel is not None and Atspi.Selection.get_n_selected_children(sel) > 0:
                item = Atspi.Selection.get_selected_child(sel, 0)
                if item is not None:
                    return item.get_name() or ''
        # Qt gives a combo box its current text as its name on this desktop.
        return node.get_name() or ''
    v = text_of(node)
    if not v:
        try:
            val = node.get_value_iface()
            if val is not None:
                v = str(Atspi.Value.get_current_value(val))
                if v.endswith('.0'):
                    v = v[:-2]
        except Exception:
            pass
    return v


def labels_of(node):
    out = []
    try:
        for r in node.get_relation_set():
            if r.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for i in range(r.get_n_targets()):
                    t = r.get_target(i)
                    if t is not None:
                        out.append(plain(t.get_name() or text_of(t)))
    except Exception:
        pass
    return [s for s in out if s]


def spoken_purpose(node, role, value):
    if role == 'combo box':
        # Qt names a combo box by its current text on this desktop; a screen
        # reader speaks the label it is labelled by, then that text.
        labels = labels_of(node)
        return labels[0] if labels else ''
    name = plain(node.get_name())
    if name and name != plain(value):
        return name
    for label in labels_of(node):
        if label != plain(value):
            return label
    return ''


def states_of(node):
    s = node.get_state_set()
    names = []
    for st, word in ((Atspi.StateType.CHECKABLE, 'checkable'), (Atspi.StateType.CHECKED, 'checked'),
                     (Atspi.StateType.PRESSED, 'pressed'), (Atspi.StateType.FOCUSED, 'focused'),
                     (Atspi.StateType.EDITABLE, 'editable')):
        if s.contains(st):
            names.append(word)
    return ','.join(names)


def field(s):
    return (s or '').replace('|', '/').replace('\n', ' ')


def census(window):
    print(f'window|{window.get_role_name()}|{field(window.get_name())}')
    for node in walk(window):
        if node is window:
            continue
        role = node.get_role_name()
        if role not in OPERATED:
            continue
        st = node.get_state_set()
        if not st.contains(Atspi.StateType.SHOWING):
            continue
        if role in ('text', 'list', 'table', 'tree', 'tree table') and \
                not (st.contains(Atspi.StateType.FOCUSABLE) or st.contains(Atspi.StateType.EDITABLE)):
            continue
        value = value_of(node, role)
        purpose = spoken_purpose(node, role, value)
        kind = 'ok' if purpose else 'unnamed'
        parent = node.get_parent()
        part = 'part' if parent is not None and parent.get_role_name() == 'combo box' else ''
        print('|'.join([kind, role, field(purpose or node.get_name()), field(value)[:60],
                        states_of(node), part]))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == 'check':
        Atspi.get_desktop(0).get_child_count()
        return 0
    pid, title = int(sys.argv[1]), sys.argv[2]
    try:
        Atspi.set_timeout(10000, 30000)
    except Exception:
        pass
    desk = Atspi.get_desktop(0)
    for app in children(desk):
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for w in children(app):
            if w.get_role_name() in WINDOWS + ('filler', 'panel') and plain(w.get_name()) == plain(title):
                census(w)
                return 0
        print('windows of the program: ' + ', '.join(
            f'{w.get_role_name()} {w.get_name()!r}' for w in children(app)))
        return 2
    print(f'no program with process id {pid} on the accessibility bus')
    return 2


if __name__ == '__main__':
    sys.exit(main())
