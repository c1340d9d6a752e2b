// What the layout check finds wrong with the screen a page shows: controls a click at their
// centre does not reach, controls outside the window and every scrolling container, texts
// that reach past the box they stand in, and day headers that do not share their edges
// with the columns under them. Each fault is one line naming the views it concerns.
//
//   const faults = await findLayoutFaults(page);   // [] when the screen is laid out right

export async function findLayoutFaults(page) {
  return page.evaluate(() => {
    const faults = [];
    const name = (element) => {
      const label = element.getAttribute('aria-label') || element.getAttribute('placeholder') || element.textContent.trim();
      const text = label.replace(/\s+/g, ' ');
      return `"${text.length > 40 ? `${text.slice(0, 40)}…` : text}"`;
    };
    // Shown: on the screen in front, laid out, not faded out or parked.
    const shown = (element) => {
      if (element.closest('.tab-parked, [hidden], [aria-hidden="true"], .exit-layer, .ml-unplaced')) return false;
      const box = element.getBoundingClientRect();
      if (box.width < 1 || box.height < 1) return false;
      // The pointer-events value is inherited: the element's own says whether it takes the pointer.
      if (getComputedStyle(element).pointerEvents === 'none') return false;
      for (let node = element; node && node !== document.body; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.visibility === 'hidden' || Number(style.opacity) === 0) return false;
      }
      return true;
    };
    const scrollsAlong = (element, axis) => {
      const style = getComputedStyle(element);
      const overflow = axis === 'x' ? style.overflowX : style.overflowY;
      return overflow === 'auto' || overflow === 'scroll';
    };
    // The window, cut down by every container that clips the element, and whether one of them scrolls.
    // The browser hit-tests at whole pixels: a point in the last half pixel of the window rounds out of it.
    const visibleRoom = (element) => {
      let room = { left: 0, top: 0, right: innerWidth - 0.5, bottom: innerHeight - 0.5 };
      let scrolls = false;
      for (let node = element.parentElement; node && node !== document.body; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        if (scrollsAlong(node, 'x') || scrollsAlong(node, 'y')) scrolls = true;
        const box = node.getBoundingClientRect();
        room = { left: Math.max(room.left, box.left), top: Math.max(room.top, box.top), right: Math.min(room.right, box.right), bottom: Math.min(room.bottom, box.bottom) };
      }
      return { room, scrolls };
    };

    // While a presentation is open (a sheet, a panel, a dialog) only what it shows is checked:
    // the screen under it is meant to be covered.
    const presented = [...document.querySelectorAll('.layer > *')].filter(shown);
    const front = presented.length > 0 ? presented : [document.body];
    const inFront = (element) => front.some((layer) => layer.contains(element));
    // A view drawn over another on purpose: a later layer of a z-stack the two share, such as a
    // side panel over the screen or a layer of a panel over its own background.
    const layeredOver = (top, under) => {
      let shared = top.parentElement;
      while (shared && !shared.contains(under)) shared = shared.parentElement;
      if (!shared || !shared.matches('.z, .layers')) return false;
      const branch = (element) => { let node = element; while (node.parentElement !== shared) node = node.parentElement; return node; };
      const [upper, lower] = [branch(top), branch(under)];
      return upper !== lower && (upper.compareDocumentPosition(lower) & Node.DOCUMENT_POSITION_PRECEDING) !== 0;
    };
    // Controls: hit by a click at their centre, where they are or once scrolled into view.
    const controls = [...document.querySelectorAll('button, a[href], input, textarea, select, [role="tab"], [data-tap]')]
      .filter(inFront)
      .filter((control) => !control.parentElement.closest('button, a[href], [data-tap]') || control.matches('input, textarea'))
      .filter(shown);
    for (const control of controls) {
      let box = control.getBoundingClientRect();
      let { room, scrolls } = visibleRoom(control);
      const centre = () => ({ x: box.left + box.width / 2, y: box.top + box.height / 2 });
      const inside = (point) => point.x >= room.left && point.x < room.right && point.y >= room.top && point.y < room.bottom;
      if (!inside(centre())) {
        if (!scrolls) {
          faults.push(`${name(control)} lies outside the window and every scrolling container`);
          continue;
        }
        control.scrollIntoView({ block: 'center', inline: 'center' });
        box = control.getBoundingClientRect();
        ({ room } = visibleRoom(control));
        if (!inside(centre())) {
          faults.push(`${name(control)} cannot be scrolled into view`);
          continue;
        }
      }
      const point = centre();
      const hit = document.elementFromPoint(point.x, point.y);
      const reaches = hit && (control.contains(hit) || hit.closest('label')?.contains(control));
      if (!reaches && hit && layeredOver(hit, control)) continue;
      if (!reaches) faults.push(`${name(control)} is covered by ${hit ? `${hit.tagName.toLowerCase()} ${name(hit)}` : 'nothing of the page'}`);
    }

    // Texts: within every box they stand in, up to the first that cuts what reaches past it,
    // and their content within their own box.
    const isBox = (element) => getComputedStyle(element).display !== 'contents';
    for (const text of document.querySelectorAll('.t')) {
      if (!shown(text) || !inFront(text)) continue;
      const own = text.getBoundingClientRect();
      const style = getComputedStyle(text);
      if (style.overflowX === 'visible' && text.scrollWidth > text.clientWidth + 1) {
        faults.push(`the text ${name(text)} needs ${text.scrollWidth} px and spills out of its ${text.clientWidth} px`);
        continue;
      }
      for (let box = text.parentElement; box && box !== document.body; box = box.parentElement) {
        if (!isBox(box)) continue;
        // A box that cuts what reaches past it (a card, a label sliding out) shows the text cut, not spilling.
        if (getComputedStyle(box).overflowX !== 'visible') break;
        const outer = box.getBoundingClientRect();
        if (own.right > outer.right + 1 || own.left < outer.left - 1) {
          faults.push(`the text ${name(text)} is ${Math.round(own.width)} px wide and reaches past its box of ${Math.round(outer.width)} px`);
          break;
        }
      }
    }

    // Day headers over their columns: a row of day headers (a day bar's weekdays, or cells
    // named for a date) shares the left and right edges of each header with the column of that
    // day in the first row below it that has a column for every header.
    const weekday = /^(M|T|W|F|S|Mon|Tue|Wed|Thu|Fri|Sat|Sun|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)(, .*)?$/;
    const headerRows = new Set();
    for (const header of document.querySelectorAll('.seg-item, button[aria-label]')) {
      const named = header.matches('.seg-item') ? header.textContent.trim() : header.getAttribute('aria-label');
      if (weekday.test(named) && shown(header)) headerRows.add(header.parentElement);
    }
    for (const row of headerRows) {
      const headers = [...row.children].filter((header) => shown(header) && (header.matches('.seg-item, button[aria-label]')));
      if (headers.length < 3) continue;
      const top = row.getBoundingClientRect();
      const page = row.closest('.tab-page, .sheet, .pres') ?? document.body;
      const below = [...page.querySelectorAll('.h')].find((candidate) => {
        if (candidate === row || candidate.contains(row) || row.contains(candidate) || !shown(candidate)) return false;
        const box = candidate.getBoundingClientRect();
        const columns = [...candidate.children].filter(shown).slice(-headers.length);
        return box.top >= top.bottom - 1 && columns.length === headers.length && columns.every((column) => column.getBoundingClientRect().height > 100);
      });
      if (!below) continue;
      const columns = [...below.children].filter(shown).slice(-headers.length);
      headers.forEach((header, index) => {
        const [over, under] = [header.getBoundingClientRect(), columns[index].getBoundingClientRect()];
        if (Math.abs(over.left - under.left) > 1 || Math.abs(over.right - under.right) > 1)
          faults.push(`the day header ${name(header)} spans ${Math.round(over.left)}–${Math.round(over.right)} px over its column at ${Math.round(under.left)}–${Math.round(under.right)} px`);
      });
    }
    return faults;
  });
}

// The words of the texts in `scope` (a locator) that a line break cuts through although they
// are narrower than half of the scope, so a line of their own would hold them whole: each as
// `"word" in "text"`. A longer word may break where it must.
//
//   assert.deepEqual(await brokenWords(page.locator('.exam-row')), []);
export async function brokenWords(scope) {
  return scope.evaluateAll((scopes) => {
    const broken = [];
    for (const box of scopes) {
      const room = box.getBoundingClientRect().width / 2;
      for (const text of box.querySelectorAll('.t')) {
        // A text cut at its line limit hides the lines past it.
        const shown = text.getBoundingClientRect();
        const quoted = text.textContent.trim().replace(/\s+/g, ' ');
        const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          for (const word of node.data.matchAll(/\S+/g)) {
            const range = document.createRange();
            range.setStart(node, word.index);
            range.setEnd(node, word.index + word[0].length);
            const fragments = [...range.getClientRects()].filter((fragment) => fragment.width > 0);
            const width = fragments.reduce((sum, fragment) => sum + fragment.width, 0);
            const lines = new Set(fragments.filter((fragment) => fragment.bottom <= shown.bottom + 1).map((fragment) => Math.round(fragment.top)));
            if (lines.size > 1 && width <= room) broken.push(`"${word[0]}" in "${quoted.length > 40 ? `${quoted.slice(0, 40)}…` : quoted}"`);
          }
        }
      }
    }
    return broken;
  });
}
