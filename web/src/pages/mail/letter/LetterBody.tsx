import { useEffect, useRef, useState } from 'react';
import { useI18n } from '@/i18n/useI18n';
import type { Letter } from '../mailTypes';
import { LetterFrame } from './LetterFrame';
import type { LetterLook } from './letterStyle';
import { foldedHead } from './quoteFold';
import { allowRemoteContent, hasRemoteContent, remoteContentAllowed } from './remoteImages';
import { isTableStyled } from './tableStyled';
import './LetterBody.css';

const CLIP_PX = 420;

type BodyLetter = Pick<
  Letter,
  'id' | 'subject' | 'body_text' | 'body_html' | 'quote_offset' | 'from_addr'
>;

export function LetterBody({ letter }: { letter: BodyLetter }) {
  const { t } = useI18n();
  const html = letter.body_html?.trim() ? letter.body_html : null;
  const text = letter.body_text?.trim() ? letter.body_text : null;
  const tableStyled = isTableStyled(html);
  const head = foldedHead(letter);
  const [unfolded, setUnfolded] = useState(false);
  const [look, setLook] = useState<LetterLook>('app');
  const [expanded, setExpanded] = useState(false);
  const [tall, setTall] = useState(false);
  const remote = html !== null && hasRemoteContent(html);
  const [remoteShown, setRemoteShown] = useState(() => remoteContentAllowed(letter.from_addr));
  const sender = letter.from_addr?.trim() ?? '';
  const content = useRef<HTMLDivElement>(null);
  const folded = head !== null && !unfolded;

  useEffect(() => {
    const element = content.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setTall(element.scrollHeight > CLIP_PX));
    observer.observe(element);
    for (const child of Array.from(element.children)) observer.observe(child);
    return () => observer.disconnect();
  }, [folded, html, text]);

  let body;
  if (folded) body = <div className="letter-text">{head}</div>;
  else if (html)
    body = (
      <LetterFrame
        emailId={letter.id}
        html={html}
        tableStyled={tableStyled}
        look={look}
        title={letter.subject?.trim() || t('(без темы)')}
        remoteContent={remoteShown}
      />
    );
  else if (text) body = <div className="letter-text">{text}</div>;
  else return <p className="letter-empty">{t('Тело письма пустое.')}</p>;

  const clipped = tall && !expanded;
  return (
    <div className="letter-body">
      {remote && !remoteShown && !folded ? (
        <div className="letter-remote" role="note">
          <span>
            {t(
              'Изображения из интернета не загружены: так отправитель не узнает, что письмо открыто.',
            )}
          </span>
          <button type="button" className="btn btn-ghost" onClick={() => setRemoteShown(true)}>
            {t('Показать изображения')}
          </button>
          {sender ? (
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => {
                allowRemoteContent(sender);
                setRemoteShown(true);
              }}
            >
              {t('Всегда показывать от этого отправителя')}
            </button>
          ) : null}
        </div>
      ) : null}
      <div
        ref={content}
        className={`letter-content${clipped ? ' is-clipped' : ''}`}
        style={clipped ? { maxHeight: CLIP_PX } : undefined}
      >
        {body}
      </div>
      <div className="letter-tools">
        {tall ? (
          <button type="button" className="btn btn-ghost" onClick={() => setExpanded(!expanded)}>
            {expanded ? t('Свернуть письмо') : t('Показать целиком')}
          </button>
        ) : null}
        {head !== null ? (
          <button type="button" className="btn btn-ghost" onClick={() => setUnfolded(!unfolded)}>
            {unfolded ? t('Скрыть цитату') : t('Показать цитату и пересылку')}
          </button>
        ) : null}
        {html && !folded ? (
          <button
            type="button"
            className="btn btn-ghost letter-look"
            onClick={() => setLook(look === 'app' ? 'original' : 'app')}
          >
            {look === 'app' ? t('Исходный вид') : t('Вид приложения')}
          </button>
        ) : null}
      </div>
    </div>
  );
}
