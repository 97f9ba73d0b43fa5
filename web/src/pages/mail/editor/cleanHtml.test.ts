import { describe, expect, it } from 'vitest';
import { cleanEditorHtml, plainTextToHtml } from './cleanHtml';

describe('cleaning HTML for the editor', () => {
  const hostile: [string, string, string][] = [
    ['script with content', '<p>a<script>alert(1)</script>b</p>', '<p>ab</p>'],
    ['style with content', '<style>body{display:none}</style>x', 'x'],
    ['event attribute', '<b onclick="alert(1)" onmouseover=x>bold</b>', '<b>bold</b>'],
    ['image with onerror', 'a<img src=x onerror="alert(1)">b', 'ab'],
    ['javascript link', '<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['javascript link in capitals', '<a href=" JaVaScRiPt:alert(1)">x</a>', '<a>x</a>'],
    ['entity-encoded javascript link', '<a href="&#106;avascript:alert(1)">x</a>', '<a>x</a>'],
    ['data link', '<a href="data:text/html,<script>alert(1)</script>">x</a>', '<a>x</a>'],
    [
      'safe links keep only href',
      '<a href="https://e.ru/a?b" target=_blank style="x">e</a>',
      '<a href="https://e.ru/a?b">e</a>',
    ],
    ['mailto link', '<a href="mailto:a@b.ru" title="t">m</a>', '<a href="mailto:a@b.ru">m</a>'],
    ['href on a span is dropped', '<span href="https://e.ru" class="c">s</span>', '<span>s</span>'],
    ['iframe with content', '<iframe src="https://e.ru">inner</iframe>ok', 'ok'],
    ['object with content', '<object data="x.swf"><param name=a>fallback</object>ok', 'ok'],
    [
      'nested svg with script',
      '<div><svg><g><script>alert(1)</script><a href="https://e.ru">l</a></g></svg>t</div>',
      '<div>t</div>',
    ],
    ['svg onload', '<svg onload=alert(1)><text>hi</text></svg>t', 't'],
    [
      'math with mglyph style trick',
      '<math><mtext><table><mglyph><style><img src=x onerror=alert(1)></style></mglyph></table></mtext></math>t',
      't',
    ],
    [
      'svg inside math',
      '<math><mi><svg><foreignObject><p>x</p></foreignObject></svg></mi></math>ok',
      'ok',
    ],
    [
      'unknown elements are unwrapped',
      '<font color=red><h1>Заголовок</h1></font><table><tr><td>ячейка</td></tr></table>',
      'Заголовокячейка',
    ],
    [
      'form controls are unwrapped',
      '<form action="https://e.ru"><button formaction="javascript:1">go</button></form>',
      'go',
    ],
    [
      'noscript trick leaves no markup',
      '<noscript><p title="</noscript><img src=x onerror=alert(1)>"></noscript>',
      '<p></p>',
    ],
    ['comments go', 'a<!-- <script>alert(1)</script> -->b', 'ab'],
    [
      'style attribute goes',
      '<div style="background:url(javascript:alert(1))">x</div>',
      '<div>x</div>',
    ],
    [
      'kept formatting survives',
      '<p><strong>s</strong> <em>e</em> <u>u</u> <i>i</i></p><ol><li>1</li></ol><ul><li>•</li></ul><br>',
      '<p><strong>s</strong> <em>e</em> <u>u</u> <i>i</i></p><ol><li>1</li></ol><ul><li>•</li></ul><br>',
    ],
    [
      'text stays escaped',
      '&lt;script&gt;alert(1)&lt;/script&gt;',
      '&lt;script&gt;alert(1)&lt;/script&gt;',
    ],
  ];

  it.each(hostile)('%s', (_name, input, expected) => {
    expect(cleanEditorHtml(input)).toBe(expected);
  });

  // Known mutation-XSS forms: markup that changes meaning when serialised and parsed again.
  const mutating: [string, string][] = [
    ['nested noscript', '<noscript><noscript></noscript><img src=x onerror=alert(1)></noscript>'],
    [
      'noscript with a closing tag in an attribute',
      '<noscript><a title="</noscript><img src=x onerror=alert(1)>"></a></noscript>',
    ],
    ['svg style', '<svg><style><img src=x onerror=alert(1)></style></svg>'],
    [
      'svg style closing in an attribute',
      '<svg></p><style><a id="</style><img src=1 onerror=alert(1)>">',
    ],
    [
      'mglyph comment trick',
      '<math><mtext><table><mglyph><style><!--</style><img title="--&gt;&lt;img src=1 onerror=alert(1)&gt;">',
    ],
    [
      'form namespace confusion',
      '<form><math><mtext></form><form><mglyph><style></math><img src onerror=alert(1)>',
    ],
    [
      'textarea inside svg inside math',
      '<math><mi><mglyph><svg><mtext><textarea><path id="</textarea><img onerror=alert(1) src=1>">',
    ],
    ['template content', '<template><img src=x onerror=alert(1)></template>t'],
    ['xmp raw text', '<xmp><img src=x onerror=alert(1)></xmp>'],
  ];

  it.each(mutating)('%s leaves nothing that runs, even parsed again', (_name, input) => {
    let html = cleanEditorHtml(input);
    for (let round = 0; round < 2; round += 1) {
      const host = document.createElement('div');
      host.innerHTML = html;
      expect(host.querySelector('script,style,img,svg,math,iframe,object,template')).toBeNull();
      expect(
        Array.from(host.querySelectorAll('*')).flatMap((element) =>
          element.getAttributeNames().filter((name) => name !== 'href'),
        ),
      ).toEqual([]);
      html = cleanEditorHtml(host.innerHTML);
    }
  });

  it('is stable when its output is parsed again', () => {
    for (const [, input] of hostile) {
      const once = cleanEditorHtml(input);
      expect(cleanEditorHtml(once)).toBe(once);
      const host = document.createElement('div');
      host.innerHTML = once;
      expect(
        host.querySelector('script,style,img,svg,math,iframe,object,[onerror],[style]'),
      ).toBeNull();
    }
  });
});

describe('plain text as editor HTML', () => {
  it('makes one block per line and escapes markup', () => {
    expect(plainTextToHtml('a\n\n<b>&')).toBe(
      '<div>a</div><div><br></div><div>&lt;b&gt;&amp;</div>',
    );
  });
});
