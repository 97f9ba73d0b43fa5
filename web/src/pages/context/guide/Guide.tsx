import type { MouseEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';

const STEPS = [
  {
    anchor: 'context-basics',
    title: 'Расскажите о себе',
    text: 'Заполните «Обо мне», добавьте правила и текущие договорённости. Нажмите «Сохранить контекст» — чат и черновики начнут учитывать эти сведения.',
    link: 'Заполнить контекст',
  },
  {
    anchor: 'context-writing',
    title: 'Настройте ответы',
    text: 'Нажмите «Собрать или обновить профиль», чтобы учесть привычные формулировки. В «Методичке для черновиков» нажмите «Редактировать», чтобы задать тон и правила ответа.',
    link: 'Настроить стиль и методичку',
  },
  {
    anchor: 'context-correspondence',
    title: 'Разберите свой опыт',
    text: 'Нажмите «Собрать корпус по всем цепочкам» или «Продолжить / обновить корпус». Пригодные ответы отбираются автоматически; в очередях «Нужна проверка» и «Нужен повтор обработки» разбирайте исключения. Подтверждать каждую цепочку не требуется.',
    link: 'Перейти к переписке',
  },
  {
    anchor: 'context-training',
    title: 'Обучите свой стиль',
    text: 'Нажмите «Подготовить выборку» и просмотрите 50–100 контрольных примеров. Исключите неподходящие цепочки. При первом обучении нажмите «Подготовить среду MLX», затем «Обучить и сравнить». Оцените пары ответов и только потом подключите стиль.',
    link: 'Перейти к обучению',
  },
];

// The route owns the URL; a jump to a section scrolls without touching the history.
function jump(event: MouseEvent<HTMLAnchorElement>, anchor: string) {
  const target = document.getElementById(anchor);
  if (!target) return;
  event.preventDefault();
  target.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

export function Guide() {
  const { t } = useI18n();
  return (
    <section className="ctx-card ctx-guide" aria-labelledby="context-guide-title">
      <h2 id="context-guide-title">{t('С чего начать и что нажимать')}</h2>
      <p className="ctx-note">
        {t(
          'Для начала достаточно первого шага. Остальные помогают точнее писать ответы и постепенно собрать ваш опыт.',
        )}
      </p>
      <ol className="ctx-guide-steps">
        {STEPS.map((step, index) => (
          <li key={step.anchor} className="ctx-guide-step">
            <span className="ctx-guide-number" aria-hidden="true">
              {index + 1}
            </span>
            <div>
              <h3>{t(step.title)}</h3>
              <p>{t(step.text)}</p>
              <a href={`#${step.anchor}`} onClick={(event) => jump(event, step.anchor)}>
                {t(step.link)} →
              </a>
            </div>
          </li>
        ))}
      </ol>
    </section>
  );
}
