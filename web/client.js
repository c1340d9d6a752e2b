// The page side of the view layer: it reports the device, sends every input
// event with a sequence number, and patches the DOM with each frame the host
// renders. The patch keeps what the page owns: focus, caret, composition,
// scroll offsets, running animations and popups the page opened itself.
'use strict';

(() => {
  const root = document.getElementById('q-root');
  const app = document.getElementById('q-app');
  const layer = document.getElementById('q-layer');
  const exitLayer = document.getElementById('q-exit');
  const defaultAnimation = { duration: 0.35, easing: 'cubic-bezier(0.32,0.72,0,1)', delay: 0 };
  // All files of one message together; the host refuses more.
  const uploadLimit = 25 * 1024 * 1024;

  const connection = window.__quorvelConnection;
  const socket = connection.socket;
  let sequence = connection.reportSequence;
  let acknowledged = 0;
  // The newest input sequence sent per field or switch; a frame older than it must not overwrite it.
  const pendingInput = new Map();
  const pings = [];
  let composing = false;
  let frameAnimation = null;

  // What tests and benchmarks read: frames applied, and a way to wait for the host.
  const stats = {
    frames: 0,
    patches: 0,
    // Texts fitted to their room, each time one is, and those of them whose size was measured:
    // one equal to a text fitted before, in an equal room, takes the size found then.
    textsFitted: 0,
    textsMeasured: 0,
    lastPatchAt: 0,
    // Where the pings stand, for the message of a test whose ping got no answer.
    pingsWaiting() {
      return { sent: sequence, acknowledged, waiting: pings.map((ping) => ping.seq), socket: socket.readyState };
    },
    ping() {
      const seq = send({ type: 'ping' });
      return new Promise((resolve) => pings.push({ seq, resolve }));
    },
  };
  window.__quorvel = stats;

  function send(message) {
    message.seq = ++sequence;
    if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
    return message.seq;
  }

  function idOf(element) {
    const owner = element && element.closest('[data-id]');
    return owner ? owner.getAttribute('data-id') : null;
  }

  function reportDevice() {
    send(connection.deviceReport());
  }
  // The window may have changed since the connection's address reported it.
  const sinceOpening = connection.deviceReport();
  if (Object.entries(sinceOpening).some(([key, value]) => JSON.stringify(value) !== JSON.stringify(connection.sentReport[key]))) {
    if (socket.readyState === WebSocket.OPEN) reportDevice();
    else socket.addEventListener('open', reportDevice, { once: true });
  }
  let resizeQueued = false;
  window.addEventListener('resize', () => {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(() => { resizeQueued = false; reportDevice(); });
  });
  document.addEventListener('visibilitychange', reportDevice);
  document.addEventListener('fullscreenchange', reportDevice);
  window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', reportDevice);

  // Transitions: "o:0;s:0.9;ax:0.5;ay:0.5;m:bottom;x:0;y:12" → the keyframe a view comes from or goes to.
  function effectKeyframe(encoded) {
    const effect = { o: 1, s: 1, ax: 0.5, ay: 0.5, m: null, x: 0, y: 0 };
    for (const part of encoded.split(';')) {
      if (!part) continue;
      const [key, value] = part.split(':');
      effect[key] = key === 'm' ? value : Number(value);
    }
    const moves = { top: 'translateY(-100%)', bottom: 'translateY(100%)', leading: 'translateX(-100%)', trailing: 'translateX(100%)' };
    let transform = '';
    if (effect.m) transform += moves[effect.m] + ' ';
    if (effect.x || effect.y) transform += `translate(${effect.x}px,${effect.y}px) `;
    if (effect.s !== 1) transform += `scale(${effect.s})`;
    const frame = { opacity: effect.o, transform: transform.trim() || 'none' };
    if (effect.s !== 1) frame.transformOrigin = `${effect.ax * 100}% ${effect.ay * 100}%`;
    return frame;
  }

  // Presentations and pushed pages always move; other views only inside an animated change.
  function animationFor(element) {
    if (frameAnimation) return frameAnimation;
    if (element.closest('#q-layer, .nav-page.pushed, .popover')) return defaultAnimation;
    return null;
  }

  function timing(animation) {
    return { duration: animation.duration * 1000, delay: (animation.delay || 0) * 1000, easing: animation.easing, fill: 'both' };
  }

  // The patch tells of every element it adds, descendants included, so each plays only its own.
  // Their opacities are read once the patch is done: a read between two insertions styled the
  // page again for each.
  const entering = [];
  function noteEnter(element) {
    if (element.hasAttribute('data-enter')) entering.push(element);
  }
  function playEnters() {
    const starts = [];
    for (const element of entering.splice(0)) {
      if (isParked(element)) continue;
      const animation = animationFor(element);
      if (animation) starts.push({ element, animation, opacity: getComputedStyle(element).opacity });
    }
    for (const { element, animation, opacity } of starts) {
      const keyframe = effectKeyframe(element.getAttribute('data-enter'));
      const to = { opacity, transform: 'none' };
      if (keyframe.transformOrigin) to.transformOrigin = keyframe.transformOrigin;
      element.animate([keyframe, to], { ...timing(animation), fill: 'none' });
    }
  }

  // A parked tab's screen is hidden and not laid out: it measures nothing (the host keeps
  // what it measured for its return), and nothing in it plays. The browser runs no animation
  // there until the screen is shown again, and reading a style there starts its transitions
  // (a switch's colour after the scheme changed), which then never end while it is parked.
  const isParked = (element) => element.closest('.tab-parked') !== null;

  // A removed view stays, as a copy in the exit layer at the same place, until its exit ends.
  function playExit(node) {
    if (node.nodeType !== 1 || isParked(node)) return;
    const leaving = node.matches('[data-exit]') ? [node] : [];
    leaving.push(...[...node.querySelectorAll('[data-exit]')].filter((element) => !isParked(element)));
    if (!leaving.length) return;
    const animation = animationFor(node);
    if (!animation) return;
    const rect = node.getBoundingClientRect();
    const copy = node.cloneNode(true);
    // An animation in a hidden screen would never end, and keep the copy for good.
    for (const parked of copy.querySelectorAll('.tab-parked')) parked.remove();
    copy.removeAttribute('data-id');
    for (const keyed of copy.querySelectorAll('[data-id]')) keyed.removeAttribute('data-id');
    copy.classList.add('exiting');
    Object.assign(copy.style, {
      position: 'fixed', left: `${rect.left}px`, top: `${rect.top}px`, width: `${rect.width}px`, height: `${rect.height}px`, margin: '0',
    });
    const style = getComputedStyle(node);
    copy.style.font = style.font;
    copy.style.color = style.color;
    exitLayer.appendChild(copy);
    const copies = copy.matches('[data-exit]') ? [copy] : [];
    copies.push(...copy.querySelectorAll('[data-exit]'));
    let longest = null;
    for (const element of copies) {
      const to = effectKeyframe(element.getAttribute('data-exit'));
      const from = { opacity: element === copy ? 1 : getComputedStyle(element).opacity, transform: 'none' };
      const played = element.animate([from, to], timing(animation));
      if (!longest || element === copy) longest = played;
    }
    longest.finished.then(() => copy.remove(), () => copy.remove());
  }

  // Property changes inside an animation: each changed inline property moves from its old value
  // to its new one; a repeating animation keeps going until the element changes again.
  const pendingMotions = [];
  const repeating = new WeakSet();
  function parseRepeat(encoded) {
    const [duration, easing, delay, repeat] = encoded.split(';');
    return { duration: Number(duration), easing, delay: Number(delay), repeat };
  }
  function changedProperties(from, to) {
    const names = new Set();
    for (const style of [from.style, to.style]) for (let index = 0; index < style.length; index += 1) names.add(style[index]);
    return [...names].filter((name) => !name.startsWith('transition') && from.style.getPropertyValue(name) !== to.style.getPropertyValue(name));
  }
  function noteMotion(from, to) {
    if (from.getAttribute('style') === to.getAttribute('style')) return;
    if (repeating.has(from)) {
      repeating.delete(from);
      for (const running of from.getAnimations()) if (running.id === 'q-repeat') running.cancel();
    }
    if (isParked(from)) return;
    const repeat = to.getAttribute('data-repeat');
    const animation = repeat ? parseRepeat(repeat) : frameAnimation;
    if (!animation) return;
    const properties = changedProperties(from, to);
    if (!properties.length) return;
    const computed = getComputedStyle(from);
    const start = {};
    for (const name of properties) start[name] = computed.getPropertyValue(name);
    pendingMotions.push({ element: from, properties, start, animation });
  }
  function playMotions() {
    for (const { element, properties, start, animation } of pendingMotions.splice(0)) {
      const computed = getComputedStyle(element);
      const from = {};
      const to = {};
      for (const name of properties) {
        const key = name.replace(/-([a-z])/g, (_, letter) => letter.toUpperCase());
        from[key] = start[name];
        to[key] = computed.getPropertyValue(name);
      }
      const repeats = Boolean(animation.repeat);
      if (repeats) repeating.add(element);
      element.animate([from, to], {
        ...timing(animation), fill: repeats ? 'none' : 'backwards', id: repeats ? 'q-repeat' : 'q-move',
        iterations: repeats ? Infinity : 1, direction: animation.repeat === 'alternate' ? 'alternate' : 'normal',
      });
    }
  }

  // Content transitions: digits roll, symbols swap, other texts cross-fade; symbols bounce on a new value.
  const pendingContent = [];
  function noteContentChange(from, to) {
    const kind = from.getAttribute('data-content-transition');
    if (kind && from.textContent !== to.textContent) pendingContent.push({ element: from, kind, before: from.textContent });
    if (from.hasAttribute('data-symbol-effect') && from.getAttribute('data-effect-value') !== to.getAttribute('data-effect-value'))
      pendingContent.push({ element: from, kind: 'bounce' });
  }
  function rollDigits(element, before, down) {
    const after = element.textContent;
    if (element.children.length) return;
    const shift = before.length - after.length;
    element.textContent = '';
    const rolls = [];
    for (const [index, character] of [...after].entries()) {
      const digit = document.createElement('span');
      digit.className = 'roll';
      digit.textContent = character;
      element.appendChild(digit);
      if (before[index + shift] === character || !/\d/.test(character)) continue;
      rolls.push(digit.animate([{ transform: `translateY(${down ? -0.7 : 0.7}em)`, opacity: 0 }, { transform: 'none', opacity: 1 }],
        { duration: 320, easing: 'cubic-bezier(0.2,0.8,0.2,1)' }).finished);
    }
    // Back to one text once the digits stand, so the next patch compares plain text again.
    Promise.allSettled(rolls).then(() => { if (element.textContent === after) element.textContent = after; });
  }
  function playContent() {
    for (const { element, kind, before } of pendingContent.splice(0)) {
      if (kind === 'numericText' || kind === 'numericTextDown') rollDigits(element, before, kind === 'numericTextDown');
      else if (kind === 'symbolReplace') element.animate([{ transform: 'scale(0.4)', opacity: 0 }, { transform: 'none', opacity: 1 }], { duration: 260, easing: 'ease-out' });
      else if (kind === 'bounce') element.animate([{ transform: 'none' }, { transform: 'scale(1.25)' }, { transform: 'scale(0.92)' }, { transform: 'none' }], { duration: 500, easing: 'ease-out' });
      else element.animate([{ opacity: 0.2 }, { opacity: 1 }], { duration: 250, easing: 'ease-out' });
    }
  }

  // Text fields: keep what the person typed after the last frame, and place the caret sensibly.
  const caretFixes = [];
  // Fields typed into whose value the host has not answered yet.
  const typedFields = new Set();
  // Switches flipped in the page whose new state the host has not answered yet.
  const flippedSwitches = new Set();
  function holdsPageValue(element) {
    for (const field of typedFields) if (element.contains(field)) return true;
    for (const toggle of flippedSwitches) if (element.contains(toggle)) return true;
    return false;
  }
  function reconcileField(from, to) {
    const id = idOf(from);
    const isFocused = from === document.activeElement;
    const pending = pendingInput.get(id) || 0;
    if ((composing && isFocused) || pending > acknowledged) {
      to.value = from.value;
      if (to.tagName === 'INPUT') to.setAttribute('value', from.value);
      return;
    }
    typedFields.delete(from);
    if (to.value !== from.value && isFocused) {
      const distanceFromEnd = from.value.length - (from.selectionEnd ?? from.value.length);
      caretFixes.push({ element: from, distanceFromEnd });
    }
  }

  // A switch's live state is not its attribute either: once the host has answered the flip, the
  // switch shows what the host drew, also when the host kept it as it was.
  function reconcileSwitch(from, to) {
    if ((pendingInput.get(idOf(from)) || 0) > acknowledged) {
      to.checked = from.checked;
      return;
    }
    flippedSwitches.delete(from);
    from.checked = to.hasAttribute('checked');
  }

  // The elements a patch added or changed: what is mounted, measured and fitted after it is
  // found among them, not by queries over the whole page.
  const patched = [];
  // A stub the page had no view for, added as it stands.
  let strayStub = false;
  const morphOptions = {
    getNodeKey(node) {
      return node.nodeType === 1 ? node.getAttribute('data-id') || undefined : undefined;
    },
    onBeforeElUpdated(from, to) {
      // A view the host left as a stub did not change since the last frame; a tab's screen
      // the stub parks or shows again takes the stub's class, and keeps its layout.
      if (to.hasAttribute('data-keep')) {
        const shown = to.getAttribute('class');
        if (shown !== null && from.getAttribute('class') !== shown) from.setAttribute('class', shown);
        return false;
      }
      // A field's live value is not an attribute, so an unchanged element may still need its value put back.
      if (from.classList.contains('tf')) {
        reconcileField(from, to);
        noteFitted(from);
        patched.push(from);
        return true;
      }
      if (from.matches('.tg input')) reconcileSwitch(from, to);
      // Equal markup needs no patch, unless it holds a field or switch whose live value went its own way.
      if (from.isEqualNode(to) && !holdsPageValue(from)) return false;
      noteFitted(from);
      if (from.classList.contains('menu-pop')) {
        to.hidden = from.hidden;
        to.style.cssText = from.style.cssText;
      }
      if (from.hasAttribute('data-camera')) return false;
      if (from.hasAttribute('data-opened')) to.setAttribute('data-opened', '');
      if (from.hasAttribute('data-dragging')) {
        to.setAttribute('data-dragging', '');
        to.style.transform = from.style.transform;
      }
      if (from.hasAttribute('data-resting')) to.setAttribute('data-resting', from.getAttribute('data-resting'));
      // A client component keeps its drawing while its parameters stay; new ones mount it afresh.
      if (from.hasAttribute('data-fx-mounted') && from.getAttribute('data-params') === to.getAttribute('data-params')) {
        to.setAttribute('data-fx-mounted', '');
        for (const child of from.childNodes) to.appendChild(child.cloneNode(false));
        return false;
      }
      noteContentChange(from, to);
      noteMotion(from, to);
      patched.push(from);
      return true;
    },
    onBeforeNodeDiscarded(node) {
      playExit(node);
      if (node.nodeType === 1) stopCameras(node);
      if (node.nodeType === 1) unobserve(node);
      return true;
    },
    onNodeAdded(node) {
      if (node.nodeType === 1) {
        noteEnter(node);
        noteFitted(node);
        patched.push(node);
        if (node.hasAttribute('data-keep')) strayStub = true;
      }
      return node;
    },
  };

  function morphInto(target, html) {
    const next = target.cloneNode(false);
    next.innerHTML = html;
    morphdom(target, next, { ...morphOptions, childrenOnly: true });
  }

  // Measurement: sizes go back to the host only when they change.
  const sentSizes = new Map();
  const resizeObserver = new ResizeObserver((entries) => {
    for (const entry of entries) {
      const id = idOf(entry.target);
      if (!id || isParked(entry.target)) continue;
      const box = entry.borderBoxSize && entry.borderBoxSize[0];
      const w = Math.round((box ? box.inlineSize : entry.contentRect.width) * 2) / 2;
      const h = Math.round((box ? box.blockSize : entry.contentRect.height) * 2) / 2;
      const last = sentSizes.get(id);
      if (last && last.w === w && last.h === h) continue;
      sentSizes.set(id, { w, h });
      send({ type: 'geometry', id, w, h });
    }
  });
  // Frames in window coordinates: read again after every patch, resize and scroll
  // (once per animation frame), and sent only when they changed.
  const sentFrames = new Map();
  function reportFrames() {
    for (const element of document.querySelectorAll('[data-frame]')) {
      const id = element.getAttribute('data-id');
      if (!id || isParked(element)) continue;
      const box = element.getBoundingClientRect();
      const round = (value) => Math.round(value * 2) / 2;
      const frame = { fx: round(box.left), fy: round(box.top), w: round(box.width), h: round(box.height) };
      const last = sentFrames.get(id);
      if (last && last.fx === frame.fx && last.fy === frame.fy && last.w === frame.w && last.h === frame.h) continue;
      sentFrames.set(id, frame);
      send({ type: 'frame', id, ...frame });
    }
  }
  let framesQueued = false;
  function queueFrames() {
    if (framesQueued) return;
    framesQueued = true;
    requestAnimationFrame(() => { framesQueued = false; reportFrames(); });
  }
  window.addEventListener('resize', queueFrames);
  document.addEventListener('scroll', queueFrames, { capture: true, passive: true });
  // Reported once per element: a view that leaves and comes back is a new element, told again.
  const seenVisible = new WeakSet();
  const intersectionObserver = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      const id = idOf(entry.target);
      if (!id || seenVisible.has(entry.target)) continue;
      seenVisible.add(entry.target);
      send({ type: 'visible', id });
    }
  });
  const observed = new WeakSet();
  function observeNew(elements) {
    for (const element of elements) {
      if (observed.has(element)) continue;
      if (element.hasAttribute('data-measure')) {
        observed.add(element);
        resizeObserver.observe(element, { box: 'border-box' });
      } else if (element.hasAttribute('data-visible')) {
        observed.add(element);
        intersectionObserver.observe(element);
      }
    }
  }
  function unobserve(node) {
    for (const element of [node, ...node.querySelectorAll('[data-frame]')]) {
      if (element.hasAttribute('data-frame')) sentFrames.delete(element.getAttribute('data-id'));
    }
    for (const element of [node, ...node.querySelectorAll('[data-measure],[data-visible]')]) {
      if (!observed.has(element)) continue;
      observed.delete(element);
      resizeObserver.unobserve(element);
      intersectionObserver.unobserve(element);
      sentSizes.delete(element.getAttribute('data-id'));
    }
  }

  // Layout the page decides after CSS: shrink-to-fit text, view-that-fits, sheet resting heights.
  // Only what a patch added or changed is fitted again, and what the window or a patch around it
  // resized (the observer below): fitting every text of the page laid the whole page out again
  // on every frame, whatever the frame changed.
  const fitted = '[data-fit], .vtf, textarea.tf[data-max-lines]';
  const fitPending = new Set();
  // The room each fitted text and view-that-fits was fitted in: the width of the text and of
  // the box it stands in (a text sized to its content gains no width when its box widens).
  const fittedIn = new WeakMap();
  const fitWatched = new WeakSet();
  function noteFitted(element) {
    if (element.matches(fitted)) fitPending.add(element);
  }
  // The page's own adjustments leave the elements as the host drew them, so a fitted view the
  // host left unchanged compares equal to what the host sends, and is neither patched nor fitted
  // again. A view that fits shows its variant through a shadow root of its own; a text's size is
  // held by a finished animation, so the text keeps its words as its only content, the element
  // a person and assistive technology find it by.
  const adjustedAs = new WeakMap();
  function adjust(element, css) {
    // Written again, the same style would style the view anew.
    if (element.shadowRoot && adjustedAs.get(element) === css) return;
    adjustedAs.set(element, css);
    const root = element.shadowRoot ?? element.attachShadow({ mode: 'open' });
    root.innerHTML = css ? `<style>${css}</style><slot></slot>` : '<slot></slot>';
  }
  const heldSizes = new WeakMap();
  function holdSize(text, size) {
    heldSizes.get(text)?.cancel();
    heldSizes.delete(text);
    if (size === undefined) return;
    const font = `${size}px`;
    heldSizes.set(text, text.animate([{ fontSize: font }, { fontSize: font }], { duration: 0, fill: 'forwards', id: 'q-fit' }));
  }
  const roomOf = (element) => {
    const vertical = element.classList.contains('vtf-v');
    const box = element.parentElement;
    return vertical ? [element.clientHeight, box?.clientHeight ?? 0] : [element.clientWidth, box?.clientWidth ?? 0];
  };
  const overflows = (text) => text.scrollHeight > text.clientHeight + 0.5 || text.scrollWidth > text.clientWidth + 0.5;
  // Widths of texts in a font, measured without laying the page out.
  const measuring = document.createElement('canvas').getContext('2d');
  const widthOf = (words, font) => {
    measuring.font = font;
    return measuring.measureText(words).width;
  };
  // A text that may shrink is set in the largest size, down to its factor, at which its longest
  // word fits its width and its lines fit its line limit; what still does not fit at the smallest
  // size breaks its words and is cut. The first size comes from the widths of the longest word
  // and of the whole text, measured in the text's font; the lines are then checked in rounds over
  // all texts at once (a measure after a write lays the page out again, so one text at a time
  // cost one layout per text), each a little smaller, the last at the smallest size.
  const sizesFound = new Map();
  function fitText(texts) {
    stats.textsFitted += texts.length;
    for (const text of texts) holdSize(text);
    const fits = texts.map((text) => {
      const style = getComputedStyle(text);
      const size = parseFloat(style.fontSize);
      const room = text.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const lines = parseInt(style.webkitLineClamp, 10) || 0;
      const factor = text.getAttribute('data-fit');
      const { font } = style;
      const key = [font, style.whiteSpace, room, text.clientHeight, lines, factor, text.textContent].join('\n');
      return { text, font, size, room, lines, factor, key };
    });
    let undecided = [];
    for (const fit of fits) {
      const found = sizesFound.get(fit.key);
      if (found === undefined) undecided.push(fit);
      else if (found < fit.size) holdSize(fit.text, found);
    }
    stats.textsMeasured += undecided.length;
    const measured = undecided.map(({ text, font, size, room, lines, factor, key }) => {
      const words = text.textContent.split(/\s+/).filter(Boolean);
      const longest = words.reduce((widest, word) => Math.max(widest, widthOf(word, font)), 0);
      const across = longest > room ? room / longest : 1;
      const along = lines > 0 ? Math.min(1, (room * lines) / Math.max(1, widthOf(text.textContent, font))) : 1;
      const smallest = size * Number(factor);
      return { text, size, key, smallest, tried: Math.max(smallest, size * Math.min(across, lines === 1 ? along : 1)) };
    });
    undecided = measured;
    // A text that fits at its own size is left at it.
    for (const fit of undecided) if (fit.tried < fit.size) holdSize(fit.text, fit.tried);
    for (let round = 1; undecided.length > 0; round += 1) {
      const next = [];
      for (const fit of undecided) {
        if (!overflows(fit.text) || fit.tried <= fit.smallest + 0.01) continue;
        const down = Math.sqrt(fit.text.clientHeight / Math.max(1, fit.text.scrollHeight));
        fit.tried = round >= 4 ? fit.smallest : Math.max(fit.smallest, fit.tried * Math.min(down, 0.95));
        next.push(fit);
      }
      for (const fit of next) holdSize(fit.text, fit.tried);
      undecided = next;
    }
    // Kept for the texts of one page or so; a page that shows many more starts over.
    if (sizesFound.size > 4000) sizesFound.clear();
    for (const fit of measured) sizesFound.set(fit.key, fit.tried);
  }
  // Views that fit try their variants in rounds: each round shows the next variant of every
  // view still undecided, then measures them all, so a frame costs one layout per variant
  // tried, not one per variant of every view.
  // A view with the same variants in the same room as one fitted before shows the variant
  // chosen then.
  const variantsFound = new Map();
  function fitViews(views) {
    const show = (fits, index) => adjust(fits, `::slotted(:not(:nth-child(${index + 1}))){display:none !important}`);
    const chosen = new Map();
    let undecided = [];
    for (const fits of views.filter((view) => view.children.length > 0)) {
      const vertical = fits.classList.contains('vtf-v');
      const key = [vertical, vertical ? fits.clientHeight : fits.clientWidth, fits.innerHTML].join('\n');
      const found = variantsFound.get(key);
      if (found === undefined) undecided.push(fits);
      else show(fits, found);
      chosen.set(fits, { key, index: found });
    }
    const measured = undecided;
    for (let index = 0; undecided.length > 0; index += 1) {
      for (const fits of undecided) show(fits, index);
      undecided = undecided.filter((fits) => {
        const vertical = fits.classList.contains('vtf-v');
        const variant = fits.children[index];
        const room = vertical ? fits.clientHeight : fits.clientWidth;
        const fitsHere = vertical ? variant.scrollHeight <= room : variant.scrollWidth <= room;
        const goesOn = !fitsHere && index < fits.children.length - 1;
        if (!goesOn) chosen.get(fits).index = index;
        return goesOn;
      });
    }
    if (variantsFound.size > 4000) variantsFound.clear();
    for (const fits of measured) variantsFound.set(chosen.get(fits).key, chosen.get(fits).index);
  }
  function fitTexts(elements) {
    fitText(elements.filter((element) => element.hasAttribute('data-fit')));
    fitViews(elements.filter((element) => element.classList.contains('vtf')));
    for (const area of elements.filter((element) => element.tagName === 'TEXTAREA')) {
      area.style.height = 'auto';
      const lineHeight = parseFloat(getComputedStyle(area).lineHeight) || 20;
      area.style.height = `${Math.min(area.scrollHeight, lineHeight * Number(area.getAttribute('data-max-lines')))}px`;
    }
    for (const element of elements) {
      if (element.tagName === 'TEXTAREA') continue;
      fittedIn.set(element, roomOf(element));
      if (fitWatched.has(element)) continue;
      fitWatched.add(element);
      fitObserver.observe(element);
      if (element.parentElement) fitObserver.observe(element.parentElement);
    }
  }
  // A fitted view the patch left alone but whose room changed (a window resize, a column a
  // patch widened) is fitted again: a change of its own size, or of the box it stands in, that
  // its fitting did not make.
  const fitObserver = new ResizeObserver((entries) => {
    const refit = new Set();
    for (const { target } of entries) {
      if (!target.isConnected) {
        fitObserver.unobserve(target);
        fitWatched.delete(target);
        continue;
      }
      if (isParked(target)) continue;
      for (const element of [target, ...target.children]) {
        const room = fittedIn.get(element);
        if (!room || !element.matches('[data-fit], .vtf')) continue;
        const now = roomOf(element);
        if (Math.abs(now[0] - room[0]) > 1 || Math.abs(now[1] - room[1]) > 1) refit.add(element);
      }
    }
    if (refit.size) fitTexts([...refit]);
  });
  // A font that arrives after the texts were fitted sets them in other widths: all are fitted again.
  document.fonts.addEventListener('loadingdone', () => {
    sizesFound.clear();
    variantsFound.clear();
    fitTexts([...document.querySelectorAll(fitted)].filter((element) => !isParked(element)));
  });
  function fitSheets(elements) {
    for (const sheet of elements.filter((element) => element.matches('.sheet[data-detents]'))) {
      const resting = sheet.getAttribute('data-detents').split(',').pop() || 'large';
      sheet.setAttribute('data-resting', /^\d/.test(resting) ? 'fixed' : resting);
      sheet.style.height = resting === 'medium' ? '50%' : /^\d/.test(resting) ? `${resting}px` : '';
    }
  }

  // Client components drawn between renders.
  const effects = {
    conicBorder(element, params) {
      const ring = document.createElement('div');
      ring.className = 'fx-conic';
      ring.style.cssText = `position:absolute;inset:0;--period:${params.period || 3}s;background:conic-gradient(${(params.colors || ['#fff', '#0000']).join(',')})`;
      element.appendChild(ring);
    },
    // The reading effect over a picture being read: text boxes that flash as a band sweeps
    // down once per period, and four corner brackets. Every frame follows from the clock,
    // so a resumed sweep is where the time puts it; with nothing moving one still frame is drawn.
    scanReadingOverlay(element, params) {
      const canvas = document.createElement('canvas');
      element.appendChild(canvas);
      const period = params.period || 2.2;
      const accent = params.accent || '#0a84ff';
      const reduced = params.reduceMotion || window.matchMedia('(prefers-reduced-motion: reduce)').matches;
      const moving = params.active && !reduced;
      const rgba = (alpha) => {
        const hex = accent.replace('#', '');
        const value = parseInt(hex.slice(0, 6), 16);
        return `rgba(${(value >> 16) & 255},${(value >> 8) & 255},${value & 255},${alpha})`;
      };
      const roundedRect = (context, x, y, w, h, r) => {
        context.beginPath();
        context.roundRect(x, y, w, h, r);
      };
      const draw = (t) => {
        const { width: W, height: H } = canvas.getBoundingClientRect();
        if (!W || !H) return;
        canvas.width = W * devicePixelRatio;
        canvas.height = H * devicePixelRatio;
        const context = canvas.getContext('2d');
        context.scale(devicePixelRatio, devicePixelRatio);
        const band = Math.min(0.35 * H, 90);
        const q = (((t % period) + period) % period) / period;
        const travel = H + band;
        const line = travel * q;
        for (const box of params.boxes || []) {
          const x = W * box.x - 2, y = H * box.y - 1.5, w = W * box.w + 4, h = H * box.h + 3;
          let d = period * (q - (y + h / 2) / travel);
          if (d < 0) d += period;
          const k = moving ? 0.22 + 0.78 * Math.exp(-d / 0.55) : 0.35;
          roundedRect(context, x, y, w, h, Math.min(h / 3, 4));
          context.fillStyle = rgba(0.26 * k);
          context.fill();
          context.strokeStyle = rgba(0.85 * k);
          context.lineWidth = 1;
          context.stroke();
        }
        if (moving) {
          const gradient = context.createLinearGradient(0, line - band, 0, line);
          gradient.addColorStop(0, rgba(0));
          gradient.addColorStop(1, rgba(0.42));
          context.fillStyle = gradient;
          context.fillRect(0, line - band, W, band);
          context.fillStyle = rgba(1);
          context.fillRect(0, line - 1, W, 2);
          context.fillStyle = rgba(0.25);
          context.fillRect(0, line - 4, W, 8);
        }
        const arm = Math.min(0.12 * W, 26);
        context.strokeStyle = `rgba(255,255,255,${moving ? 0.65 + 0.35 * (0.5 + 0.5 * Math.sin(3 * t)) : 0.8})`;
        context.lineWidth = 3;
        context.lineCap = 'round';
        context.lineJoin = 'round';
        for (const [cx, cy, sx, sy] of [[10, 10, 1, 1], [W - 10, 10, -1, 1], [10, H - 10, 1, -1], [W - 10, H - 10, -1, -1]]) {
          context.beginPath();
          context.moveTo(cx, cy + sy * arm);
          context.lineTo(cx, cy);
          context.lineTo(cx + sx * arm, cy);
          context.stroke();
        }
      };
      // Seconds since 1 January 2001, the reference date the sweep is timed from.
      const now = () => Date.now() / 1000 - 978307200;
      const frame = () => {
        if (!canvas.isConnected) return;
        draw(now());
        if (moving && !params.hidden) requestAnimationFrame(frame);
      };
      element.setAttribute('data-moving', moving && !params.hidden ? 'true' : 'false');
      requestAnimationFrame(frame);
    },
    // A widget's live date: the board's clock is the host's, which a test may start elsewhere, so
    // the page keeps the difference it was drawn with. Each tick reads the parameters anew,
    // since a later frame may change them on the same element. A frame that changes them
    // mounts the element again with its text gone: the tick starts over and writes it at once.
    liveDate(element) {
      clearTimeout(element.liveTick);
      const tick = () => {
        if (!element.isConnected) return;
        const params = JSON.parse(element.getAttribute('data-params') || '{}');
        element.textContent = liveDateText(params, hostNow(element, params));
        element.liveTick = setTimeout(tick, 1000 - (Date.now() % 1000));
      };
      tick();
    },
    timerRing(element) {
      clearTimeout(element.liveTick);
      element.replaceChildren();
      const svgNamespace = 'http://www.w3.org/2000/svg';
      const svg = document.createElementNS(svgNamespace, 'svg');
      svg.setAttribute('viewBox', '0 0 100 100');
      svg.setAttribute('width', '100%');
      svg.setAttribute('height', '100%');
      const track = document.createElementNS(svgNamespace, 'circle');
      const ring = document.createElementNS(svgNamespace, 'circle');
      for (const circle of [track, ring]) {
        circle.setAttribute('cx', '50');
        circle.setAttribute('cy', '50');
        circle.setAttribute('fill', 'none');
        circle.setAttribute('stroke', 'currentColor');
        svg.appendChild(circle);
      }
      track.setAttribute('stroke-opacity', '0.25');
      ring.setAttribute('stroke-linecap', 'round');
      ring.setAttribute('transform', 'rotate(-90 50 50)');
      ring.setAttribute('pathLength', '100');
      element.appendChild(svg);
      const tick = () => {
        if (!element.isConnected) return;
        const params = JSON.parse(element.getAttribute('data-params') || '{}');
        const width = params.lineWidth || 6;
        const radius = 50 - width / 2;
        track.setAttribute('r', radius);
        ring.setAttribute('r', radius);
        track.setAttribute('stroke-width', width);
        ring.setAttribute('stroke-width', width);
        const span = Math.max(params.end - params.start, 1);
        const done = Math.min(Math.max((hostNow(element, params) - params.start) / span, 0), 1);
        const fraction = params.countsDown ? 1 - done : done;
        ring.setAttribute('stroke-dasharray', `${(fraction * 100).toFixed(2)} 100`);
        element.setAttribute('data-fraction', fraction.toFixed(3));
        element.liveTick = setTimeout(tick, 1000 - (Date.now() % 1000));
      };
      tick();
    },
    timerText(element, params) {
      const tick = () => {
        if (!element.isConnected) return;
        const seconds = Math.max(0, Math.round(params.countdown ? params.target - Date.now() / 1000 : Date.now() / 1000 - params.target));
        const minutes = Math.floor(seconds / 60);
        element.textContent = `${minutes}:${String(seconds % 60).padStart(2, '0')}`;
        setTimeout(tick, 1000 - (Date.now() % 1000));
      };
      tick();
    },
  };
  // The host's clock in seconds since 1970: the page's own, moved by the difference the host
  // reported with the element's first frame.
  function hostNow(element, params) {
    if (element.hostOffset === undefined) element.hostOffset = typeof params.now === 'number' ? params.now - Date.now() / 1000 : 0;
    return Date.now() / 1000 + element.hostOffset;
  }
  function liveDateText(params, now) {
    const seconds = Math.round(Math.abs(params.date - now));
    const hours = Math.floor(seconds / 3600);
    const minutes = Math.floor((seconds % 3600) / 60);
    const rest = seconds % 60;
    if (params.style === 'relative') {
      if (hours > 0) return minutes > 0 ? `${hours} hr, ${minutes} min` : `${hours} hr`;
      if (minutes > 0) return `${minutes} min`;
      return `${rest} sec`;
    }
    const pad = (value) => String(value).padStart(2, '0');
    return hours > 0 ? `${hours}:${pad(minutes)}:${pad(rest)}` : `${minutes}:${pad(rest)}`;
  }
  function mountEffects(elements) {
    for (const element of elements.filter((element) => element.matches('[data-fx]:not([data-fx-mounted])'))) {
      const effect = effects[element.getAttribute('data-fx')];
      element.setAttribute('data-fx-mounted', '');
      if (effect) effect(element, JSON.parse(element.getAttribute('data-params') || '{}'));
    }
  }

  // Files: chosen in a file dialog, dropped on a view or photographed, sent as one binary message.
  async function sendFiles(id, fileList) {
    const files = [...fileList];
    if (!files.length) return;
    const total = files.reduce((sum, file) => sum + file.size, 0);
    if (total > uploadLimit) {
      send({ type: 'filesFailed', id, value: 'The files are larger than 25 MB.' });
      return;
    }
    let contents;
    try {
      contents = await Promise.all(files.map((file) => file.arrayBuffer()));
    } catch (error) {
      send({ type: 'filesFailed', id, value: `The file could not be read: ${error.message}` });
      return;
    }
    const header = new TextEncoder().encode(JSON.stringify({
      type: 'files', seq: ++sequence, id, files: files.map((file) => ({ name: file.name, type: file.type, size: file.size })),
    }));
    const message = new Uint8Array(4 + header.length + total);
    new DataView(message.buffer).setUint32(0, header.length);
    message.set(header, 4);
    let offset = 4 + header.length;
    for (const content of contents) {
      message.set(new Uint8Array(content), offset);
      offset += content.byteLength;
    }
    if (socket.readyState === WebSocket.OPEN) socket.send(message);
  }

  // A file dialog the host asks for opens as soon as it is drawn; the tap that asked still counts as the person's.
  function openImporters(elements) {
    for (const input of elements.filter((element) => element.matches('#q-layer input.importer:not([data-opened])'))) {
      input.setAttribute('data-opened', '');
      input.click();
    }
  }
  document.addEventListener('cancel', (event) => {
    if (event.target.matches && event.target.matches('input.importer')) send({ type: 'dismiss', id: idOf(event.target) });
  }, true);

  function fileAccepted(types, kind, mime) {
    if (kind !== 'file') return false;
    return types.some((type) => type === 'any' || (type === 'image' && mime.startsWith('image/')) || (type === 'pdf' && mime === 'application/pdf'));
  }
  function dropTargetFor(event) {
    const target = event.target.closest && event.target.closest('[data-drop]');
    if (!target || target.hasAttribute('data-drop-disabled') || !event.dataTransfer) return null;
    const types = target.getAttribute('data-drop').split(',');
    const items = [...event.dataTransfer.items];
    return items.some((item) => fileAccepted(types, item.kind, item.type)) ? { element: target, types } : null;
  }
  const dragDepth = new Map();
  // While a drag stays over a destination the host hears of it every 250 ms, so that a
  // highlight whose leave never comes (the drag ended outside the page) clears by itself.
  const dragReported = new Map();
  function reportDrag(element) {
    dragReported.set(element, performance.now());
    send({ type: 'dropTarget', id: idOf(element), flag: true });
  }
  document.addEventListener('dragenter', (event) => {
    const target = dropTargetFor(event);
    if (!target) return;
    event.preventDefault();
    const depth = (dragDepth.get(target.element) || 0) + 1;
    dragDepth.set(target.element, depth);
    // Also when a drag that ended outside the page left its count behind.
    reportDrag(target.element);
  });
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    // A file let go anywhere else must not replace the page.
    event.preventDefault();
    const target = dropTargetFor(event);
    if (event.dataTransfer) event.dataTransfer.dropEffect = target ? 'copy' : 'none';
    if (target && dragDepth.has(target.element) && performance.now() - dragReported.get(target.element) >= 250) reportDrag(target.element);
  });
  function leaveDropTarget(element) {
    dragDepth.delete(element);
    dragReported.delete(element);
    send({ type: 'dropTarget', id: idOf(element), flag: false });
  }
  document.addEventListener('dragleave', (event) => {
    const target = dropTargetFor(event);
    if (!target || !dragDepth.has(target.element)) return;
    const depth = dragDepth.get(target.element) - 1;
    if (depth > 0) dragDepth.set(target.element, depth);
    else leaveDropTarget(target.element);
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const target = dropTargetFor(event);
    if (!target) return;
    if (dragDepth.has(target.element)) leaveDropTarget(target.element);
    const files = [...event.dataTransfer.items]
      .filter((item) => fileAccepted(target.types, item.kind, item.type))
      .map((item) => item.getAsFile())
      .filter(Boolean);
    sendFiles(idOf(target.element), files);
  });

  // The camera: a live picture where the browser has one, else the photo picker.
  function mountCameras(elements) {
    for (const element of elements.filter((element) => element.matches('[data-camera]:not([data-camera-mounted])'))) {
      element.setAttribute('data-camera-mounted', '');
      const id = idOf(element);
      element.innerHTML = '<video class="cam-view" autoplay playsinline muted hidden></video>'
        + '<div class="cam-bar h"><button type="button" class="btn cam-cancel">Cancel</button>'
        + '<button type="button" class="cam-shutter" aria-label="Take Photo" hidden></button>'
        + '<label class="btn cam-pick">Choose Photo<input type="file" accept="image/*" capture="environment" hidden></label></div>';
      const video = element.querySelector('video');
      const shutter = element.querySelector('.cam-shutter');
      element.querySelector('.cam-cancel').addEventListener('click', () => send({ type: 'dismiss', id }));
      element.querySelector('.cam-pick input').addEventListener('change', (event) => sendFiles(id, event.target.files));
      shutter.addEventListener('click', () => {
        if (!video.videoWidth) return;
        const canvas = document.createElement('canvas');
        canvas.width = video.videoWidth;
        canvas.height = video.videoHeight;
        canvas.getContext('2d').drawImage(video, 0, 0);
        canvas.toBlob((blob) => {
          if (blob) sendFiles(id, [new File([blob], 'Photo.jpg', { type: 'image/jpeg' })]);
        }, 'image/jpeg', 0.9);
      });
      if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) continue;
      navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } }).then((stream) => {
        if (!element.isConnected) {
          for (const track of stream.getTracks()) track.stop();
          return;
        }
        video.srcObject = stream;
        video.hidden = false;
        shutter.hidden = false;
      }, () => {});
    }
  }
  function stopCameras(node) {
    const cameras = node.matches('[data-camera]') ? [node] : [...node.querySelectorAll('[data-camera]')];
    for (const camera of cameras) {
      const video = camera.querySelector('video');
      if (video && video.srcObject) for (const track of video.srcObject.getTracks()) track.stop();
    }
  }

  // The app's badge chip, where a browser tab shows a count: "(3) Quorvel".
  const pageTitle = document.title;
  function showBadgeInTitle() {
    const chip = app.querySelector('[data-id$="/#app-badge"]');
    const count = chip ? chip.textContent.trim() : '';
    const title = count ? `(${count}) ${pageTitle}` : pageTitle;
    if (document.title !== title) document.title = title;
  }

  // The screen stays on while the app asks for it; the browser drops the lock when the
  // tab is hidden, so it is taken again when the tab comes back.
  let wakeLock = null;
  let wantsWakeLock = false;
  function holdWakeLock(wanted) {
    wantsWakeLock = wanted;
    if (!wanted) {
      if (wakeLock) wakeLock.release().catch(() => {});
      wakeLock = null;
    } else if (!wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then((lock) => {
        if (wantsWakeLock) wakeLock = lock;
        else lock.release().catch(() => {});
      }).catch(() => {});
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && wantsWakeLock) {
      wakeLock = null;
      holdWakeLock(true);
    }
  });

  function runCommands(commands) {
    for (const command of commands || []) {
      if (command.kind === 'scrollTo') {
        const target = document.querySelector(`[data-id$="/#${CSS.escape(command.target)}"]`);
        if (target) target.scrollIntoView({ block: command.anchor, behavior: command.animated ? 'smooth' : 'auto' });
      } else if (command.kind === 'openURL') {
        window.open(command.target, '_blank', 'noopener');
      } else if (command.kind === 'copy') {
        if (navigator.clipboard) navigator.clipboard.writeText(command.target).catch(() => {});
      } else if (command.kind === 'idleTimer') {
        holdWakeLock(command.target === 'disabled');
      } else if (command.kind === 'fullScreen') {
        if (command.target === 'enter' && !document.fullscreenElement) document.documentElement.requestFullscreen().catch(() => {});
        if (command.target === 'exit' && document.fullscreenElement) document.exitFullscreen().catch(() => {});
      } else if (command.kind === 'haptic') {
        if (navigator.vibrate && matchMedia('(pointer: coarse)').matches) navigator.vibrate(10);
      } else if (command.kind === 'focus' || command.kind === 'blur') {
        const owner = document.querySelector(`[data-id="${CSS.escape(command.target)}"]`);
        const field = owner && owner.querySelector('.tf');
        if (field && command.kind === 'focus') field.focus();
        if (field && command.kind === 'blur') field.blur();
      }
    }
  }

  function applyFrame(frame) {
    acknowledged = Math.max(acknowledged, frame.ack);
    frameAnimation = frame.animation || null;
    stats.frames += 1;
    if (frame.app !== undefined) {
      const anchoredScrolls = [...document.querySelectorAll('.sc[data-anchor="bottom"]')].filter(
        (scroll) => scroll.scrollHeight - scroll.scrollTop - scroll.clientHeight < 2);
      if (frameAnimation) {
        document.documentElement.style.setProperty('--q-duration', `${frameAnimation.duration}s`);
        document.documentElement.style.setProperty('--q-easing', frameAnimation.easing);
      }
      // Setting it again would restyle the whole page.
      if (frame.scheme && root.getAttribute('data-scheme') !== frame.scheme) root.setAttribute('data-scheme', frame.scheme);
      strayStub = false;
      morphInto(app, frame.app);
      morphInto(layer, frame.layer);
      const elements = patched.splice(0).filter((element) => element.isConnected);
      // A stub the page had no view for stands for nothing: the host sends the whole page again.
      if (strayStub) send({ type: 'resend' });
      // What the page writes comes before what it measures, so the page is laid out once.
      fitSheets(elements);
      playEnters();
      playMotions();
      playContent();
      for (const fix of caretFixes.splice(0)) {
        const caret = Math.max(0, fix.element.value.length - fix.distanceFromEnd);
        fix.element.setSelectionRange(caret, caret);
      }
      observeNew(elements);
      queueFrames();
      mountEffects(elements);
      mountCameras(elements);
      fitTexts([...fitPending].filter((element) => element.isConnected));
      fitPending.clear();
      // A scroll kept at its end, or new, goes to its end once its content has its sizes.
      const newlyAnchored = elements.filter((element) => element.matches('.sc[data-anchor="bottom"]:not([data-anchored])'));
      for (const scroll of [...anchoredScrolls.filter((scroll) => scroll.isConnected), ...newlyAnchored]) {
        scroll.setAttribute('data-anchored', '');
        scroll.scrollTop = scroll.scrollHeight;
      }
      openImporters(elements);
      showPendingMenu();
      showBadgeInTitle();
      stats.patches += 1;
      stats.lastPatchAt = performance.now();
    }
    frameAnimation = null;
    runCommands(frame.commands);
    while (pings.length && pings[0].seq <= acknowledged) pings.shift().resolve(stats.frames);
  }

  // A context menu the page hides closes at the host too, which then stops building its items.
  // The word goes out after the tap the same click carried, since that tap needs the items.
  function hideMenu(popup) {
    popup.hidden = true;
    if (!popup.classList.contains('ctx-pop')) return;
    const id = popup.parentElement.getAttribute('data-id');
    queueMicrotask(() => send({ type: 'contextMenu', id, flag: false }));
  }
  function hideMenus(except) {
    for (const open of document.querySelectorAll('.menu-pop:not([hidden])')) if (open !== except) hideMenu(open);
  }

  // Input events.
  const tappableSelector = 'button[data-id], [data-tap]';
  document.addEventListener('click', (event) => activate(event.target, event));
  // What a click on `element` does; `event` is none for a press the browser gave no click.
  function activate(element, event) {
    const menuLabel = element.closest('.menu-label');
    if (menuLabel) {
      const popup = menuLabel.parentElement.querySelector(':scope > .menu-pop');
      hideMenus(popup);
      popup.hidden = !popup.hidden;
      // A popup hangs from its label's trailing edge; near the window's leading edge (a menu
      // bar's menus) it would leave the window, so it hangs from the leading edge instead.
      if (!popup.hidden) {
        popup.style.cssText = '';
        if (popup.getBoundingClientRect().left < 0) popup.style.cssText = 'left: 0; right: auto';
      }
      return;
    }
    if (!element.closest('.menu')) hideMenus();
    // A tap outside a popover closes it, as it does on the platform.
    for (const popover of document.querySelectorAll('.popover[data-id]')) {
      if (!popover.parentElement.contains(element)) send({ type: 'dismiss', id: popover.getAttribute('data-id') });
    }
    const option = element.closest('[data-value]');
    if (option && !option.closest('[data-disabled]')) {
      send({ type: 'select', id: idOf(option), value: option.getAttribute('data-value') });
      return;
    }
    const dismisser = element.closest('[data-dismiss]');
    if (dismisser) {
      send({ type: 'dismiss', id: idOf(dismisser) });
      return;
    }
    const tappable = element.closest(tappableSelector);
    if (tappable && tappable.tagName === 'A' && event) event.preventDefault();
    if (tappable && !tappable.disabled && !tappable.hasAttribute('data-disabled')) {
      send({ type: 'tap', id: idOf(tappable) });
      const popup = tappable.closest('.menu-pop');
      if (popup && !popup.hidden && !popup.hasAttribute('data-keeps-open')) hideMenu(popup);
    }
  }

  // The host builds a context menu's items only once it is asked to open; the popup shows
  // where the pointer asked for it when the frame with the items comes.
  let pendingMenu = null;
  function showContextMenu(popup, x, y) {
    hideMenus(popup);
    popup.style.left = `${x}px`;
    popup.style.top = `${y}px`;
    popup.hidden = false;
  }
  function showPendingMenu() {
    if (!pendingMenu) return;
    const owner = document.querySelector(`[data-id="${CSS.escape(pendingMenu.id)}"]`);
    const popup = owner && owner.querySelector(':scope > .ctx-pop');
    if (popup) showContextMenu(popup, pendingMenu.x, pendingMenu.y);
    if (popup || !owner || acknowledged >= pendingMenu.seq) pendingMenu = null;
  }
  document.addEventListener('contextmenu', (event) => {
    const owner = event.target.closest('[data-context-menu]');
    if (!owner) return;
    event.preventDefault();
    const popup = owner.querySelector(':scope > .ctx-pop');
    if (popup) {
      pendingMenu = null;
      showContextMenu(popup, event.clientX, event.clientY);
      return;
    }
    hideMenus();
    const id = owner.getAttribute('data-id');
    pendingMenu = { id, x: event.clientX, y: event.clientY, seq: send({ type: 'contextMenu', id, flag: true }) };
  });

  function sendInput(field) {
    const id = idOf(field);
    typedFields.add(field);
    pendingInput.set(id, send({ type: 'input', id, value: field.value }));
  }
  document.addEventListener('input', (event) => {
    const field = event.target;
    if (!field.classList || !field.classList.contains('tf')) return;
    if (event.isComposing || composing) return;
    sendInput(field);
  });
  document.addEventListener('compositionstart', () => { composing = true; });
  document.addEventListener('compositionend', (event) => {
    composing = false;
    if (event.target.classList && event.target.classList.contains('tf')) sendInput(event.target);
  });
  document.addEventListener('change', (event) => {
    const element = event.target;
    if (element.matches('.tg input')) {
      flippedSwitches.add(element);
      pendingInput.set(idOf(element), send({ type: 'toggle', id: idOf(element), flag: element.checked }));
    }
    else if (element.matches('select.pk-select, .dp input')) send({ type: 'select', id: idOf(element), value: element.value });
    else if (element.matches('input.importer')) sendFiles(idOf(element), element.files);
  });
  document.addEventListener('focusin', (event) => {
    if (event.target.classList && event.target.classList.contains('tf')) send({ type: 'focus', id: idOf(event.target) });
  });
  document.addEventListener('focusout', (event) => {
    if (event.target.classList && event.target.classList.contains('tf') && event.target.isConnected)
      send({ type: 'blur', id: idOf(event.target) });
  });

  function shortcutName(event) {
    const parts = [];
    if (event.metaKey || event.ctrlKey) parts.push('cmd');
    if (event.shiftKey) parts.push('shift');
    if (event.altKey) parts.push('option');
    parts.push(event.key === 'Escape' ? 'escape' : event.key === 'Enter' ? 'return' : event.key.toLowerCase());
    return parts.join('+');
  }
  document.addEventListener('keydown', (event) => {
    const field = event.target.classList && event.target.classList.contains('tf') ? event.target : null;
    if (field && event.key === 'Enter' && !event.isComposing && (field.tagName === 'INPUT' || !event.shiftKey)) {
      event.preventDefault();
      send({ type: 'submit', id: idOf(field) });
      return;
    }
    const name = shortcutName(event);
    if (document.querySelector(`[data-shortcut="${CSS.escape(name)}"]`)) {
      event.preventDefault();
      send({ type: 'key', value: name });
      return;
    }
    if (name === 'escape') {
      const open = document.querySelectorAll('.menu-pop:not([hidden])');
      if (open.length) {
        for (const popup of open) hideMenu(popup);
        return;
      }
      // Escape closes an open popover before the sheet under it, as on the platform.
      const popovers = document.querySelectorAll('.popover[data-id]');
      if (popovers.length) {
        for (const popover of popovers) send({ type: 'dismiss', id: popover.getAttribute('data-id') });
        return;
      }
      const scrims = layer.querySelectorAll('[data-dismiss]');
      if (scrims.length) send({ type: 'dismiss', id: idOf(scrims[scrims.length - 1]) });
    }
  });

  document.addEventListener('pointerover', (event) => {
    const hovered = event.target.closest('[data-hover]');
    if (hovered && !hovered.contains(event.relatedTarget)) send({ type: 'hover', id: idOf(hovered), flag: true });
  });
  document.addEventListener('pointerout', (event) => {
    const hovered = event.target.closest('[data-hover]');
    if (hovered && !hovered.contains(event.relatedTarget)) send({ type: 'hover', id: idOf(hovered), flag: false });
  });
  document.addEventListener('scroll', (event) => {
    if (event.target.hasAttribute && event.target.hasAttribute('data-dismiss-keyboard') && document.activeElement.classList.contains('tf'))
      document.activeElement.blur();
  }, true);

  // Live gestures: drags report throttled changes and the end; a sheet follows the finger and dismisses itself.
  // A drag starts only after its minimum distance, and every draggable view around the pointer
  // follows it at once, so a page-wide swipe and the controls inside the page all keep working.
  let gesture = null;
  let drags = [];
  let suppressClick = false;
  document.addEventListener('pointerdown', (event) => {
    if (event.button > 0) return;
    if (pinchPointerDown(event)) return;
    const refreshing = event.target.closest('[data-refresh]');
    if (refreshing && refreshing.scrollTop === 0 && !event.target.closest('.sheet[data-sheet-drag]')) {
      gesture = { kind: 'refresh', element: refreshing, startY: event.clientY, dy: 0 };
      return;
    }
    const sheet = event.target.closest('.sheet[data-sheet-drag]');
    const interactive = event.target.closest('button, input, textarea, select, a, [data-tap], [data-drag]');
    if (sheet && !interactive && (event.target.closest('.grabber') || event.clientY - sheet.getBoundingClientRect().top < 60 || sheet.querySelector('.sheet-body').scrollTop === 0)) {
      gesture = { kind: 'sheet', element: sheet, startY: event.clientY, startTime: performance.now(), dy: 0 };
      sheet.setAttribute('data-dragging', '');
      sheet.setPointerCapture(event.pointerId);
      return;
    }
    drags = [];
    for (let draggable = event.target.closest('[data-drag]'); draggable; draggable = draggable.parentElement.closest('[data-drag]')) {
      const rect = draggable.getBoundingClientRect();
      drags.push({
        element: draggable, id: idOf(draggable), pointerId: event.pointerId, startX: event.clientX, startY: event.clientY,
        sx: event.clientX - rect.left, sy: event.clientY - rect.top, minimum: Number(draggable.getAttribute('data-drag')),
        active: false, queued: null,
      });
      if (!draggable.parentElement) break;
    }
  });
  function moveDrag(drag, event) {
    const x = event.clientX - drag.startX;
    const y = event.clientY - drag.startY;
    if (!drag.active && Math.hypot(x, y) < drag.minimum) return;
    if (!drag.active) {
      drag.active = true;
      suppressClick = true;
      try { drag.element.setPointerCapture(drag.pointerId); } catch (error) { /* a pointer the page made up */ }
    }
    const pending = !drag.queued;
    drag.queued = { x, y };
    if (pending) requestAnimationFrame(() => {
      if (!drag.queued || !drags.includes(drag)) return;
      send({ type: 'drag', id: drag.id, sx: drag.sx, sy: drag.sy, x: drag.queued.x, y: drag.queued.y });
      drag.queued = null;
    });
  }
  document.addEventListener('pointermove', (event) => {
    if (pinchPointerMove(event)) return;
    if (gesture && gesture.kind === 'refresh') {
      gesture.dy = Math.max(0, event.clientY - gesture.startY);
      return;
    }
    if (gesture && gesture.kind === 'sheet') {
      gesture.dy = Math.max(0, event.clientY - gesture.startY);
      gesture.element.style.transform = `translateY(${gesture.dy}px)`;
      return;
    }
    for (const drag of drags) if (drag.pointerId === event.pointerId) moveDrag(drag, event);
  });
  function endGesture(event) {
    pinchPointerUp(event);
    for (const drag of drags.filter((candidate) => candidate.pointerId === event.pointerId)) {
      if (drag.active)
        send({ type: 'drag', id: drag.id, sx: drag.sx, sy: drag.sy, x: event.clientX - drag.startX, y: event.clientY - drag.startY, ended: true });
    }
    drags = drags.filter((candidate) => candidate.pointerId !== event.pointerId);
    if (!gesture) return;
    const ended = gesture;
    gesture = null;
    if (ended.kind === 'refresh') {
      if (ended.dy > 70) send({ type: 'refresh', id: idOf(ended.element) });
      return;
    }
    const height = ended.element.getBoundingClientRect().height;
    const speed = ended.dy / Math.max(1, performance.now() - ended.startTime);
    if (ended.dy > height * 0.25 || (ended.dy > 20 && speed > 0.5)) {
      send({ type: 'dismiss', id: idOf(ended.element) });
    } else {
      ended.element.removeAttribute('data-dragging');
      ended.element.animate([{ transform: ended.element.style.transform }, { transform: 'none' }], { duration: 250, easing: 'ease-out' });
      ended.element.style.transform = '';
    }
  }
  document.addEventListener('pointerup', endGesture);
  document.addEventListener('pointercancel', endGesture);
  // The click that ends a drag is not a tap.
  document.addEventListener('click', (event) => {
    if (!suppressClick) return;
    suppressClick = false;
    event.stopImmediatePropagation();
    event.preventDefault();
  }, true);

  // A press belongs to the view it began on, as a touch does on the platform. A frame that
  // moves or redraws the view between press and release (a sheet settling, a field's blur)
  // leaves the browser's click on a neighbour or nowhere; the press is the view's tap then.
  const pressSlop = 10;
  let press = null;
  document.addEventListener('pointerdown', (event) => {
    suppressClick = false;
    const pressed = event.button > 0 ? null : event.target.closest(tappableSelector);
    press = pressed ? { id: idOf(pressed), target: event.target, x: event.clientX, y: event.clientY } : null;
  }, true);
  document.addEventListener('pointerup', (event) => {
    const begun = press;
    press = null;
    if (!begun || suppressClick || gesture || Math.hypot(event.clientX - begun.x, event.clientY - begun.y) > pressSlop) return;
    const released = event.target.closest && event.target.closest(tappableSelector);
    // The browser's own click follows.
    if (begun.target.isConnected && released && idOf(released) === begun.id) return;
    const pressed = begun.target.isConnected ? begun.target : document.querySelector(`[data-id="${CSS.escape(begun.id)}"]`);
    const tappable = pressed && pressed.closest(tappableSelector);
    if (!tappable || idOf(tappable) !== begun.id) return;
    activate(pressed, null);
    suppressClick = true;
    setTimeout(() => { suppressClick = false; });
  }, true);

  // Pinches: two fingers on the view, or a trackpad pinch (a wheel with the control key).
  const pinch = { element: null, pointers: new Map(), startDistance: 0, last: 1, trackpadScale: 1, trackpadEnd: 0 };
  function pinchDistance() {
    const [first, second] = [...pinch.pointers.values()];
    return Math.hypot(first.x - second.x, first.y - second.y);
  }
  function sendMagnify(element, scale, ended) {
    const minimum = Number(element.getAttribute('data-magnify')) || 0;
    if (!ended && Math.abs(scale - pinch.last) < minimum) return;
    pinch.last = scale;
    send({ type: 'magnify', id: idOf(element), scale, ended });
  }
  function pinchPointerDown(event) {
    const element = event.target.closest('[data-magnify]');
    if (!element || (pinch.element && pinch.element !== element)) return false;
    pinch.element = element;
    pinch.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pinch.pointers.size !== 2) return false;
    pinch.startDistance = Math.max(1, pinchDistance());
    pinch.last = 1;
    // The second finger turns the drags into the pinch they are part of.
    return true;
  }
  function pinchPointerMove(event) {
    if (!pinch.pointers.has(event.pointerId)) return false;
    pinch.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pinch.pointers.size !== 2) return false;
    sendMagnify(pinch.element, pinchDistance() / pinch.startDistance, false);
    return false;
  }
  function pinchPointerUp(event) {
    if (!pinch.pointers.has(event.pointerId)) return;
    if (pinch.pointers.size === 2) sendMagnify(pinch.element, pinch.last, true);
    pinch.pointers.delete(event.pointerId);
    if (!pinch.pointers.size) pinch.element = null;
  }
  document.addEventListener('wheel', (event) => {
    const element = event.ctrlKey && event.target.closest('[data-magnify]');
    if (!element) return;
    event.preventDefault();
    if (!pinch.trackpadEnd) {
      pinch.trackpadScale = 1;
      pinch.last = 1;
    }
    pinch.trackpadScale *= Math.exp(-event.deltaY / 100);
    sendMagnify(element, pinch.trackpadScale, false);
    clearTimeout(pinch.trackpadEnd);
    pinch.trackpadEnd = setTimeout(() => {
      pinch.trackpadEnd = 0;
      sendMagnify(element, pinch.trackpadScale, true);
    }, 150);
  }, { passive: false });

  connection.receive((data) => {
    const frame = JSON.parse(data);
    if (frame.type === 'frame') applyFrame(frame);
  });
})();
