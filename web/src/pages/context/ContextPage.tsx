import { Alert } from '@/frame/components/Alert';
import { PageHeader } from '@/frame/components/PageHeader';
import { useI18n } from '@/i18n/useI18n';
import { CorpusSection } from './corpus/CorpusSection';
import { Guide } from './guide/Guide';
import { NoticeAlerts } from './NoticeAlerts';
import { BasicsSection } from './profile/BasicsSection';
import { useContextProfile } from './profile/useContextProfile';
import { Section } from './Section';
import { TrainingSection } from './training/TrainingSection';
import { useNotices } from './useNotices';
import { PlaybookCard } from './writing/PlaybookCard';
import { SampleLetters } from './writing/SampleLetters';
import { StyleProfileCard } from './writing/StyleProfileCard';
import './ContextPage.css';

export default function ContextPage() {
  const { t } = useI18n();
  const notices = useNotices();
  const profile = useContextProfile(notices);
  const header = (
    <PageHeader
      title={t('Мой контекст')}
      subtitle={t('Что ассистент знает о вас и как принимает решения')}
    />
  );
  if (profile.settings === null) {
    return (
      <div className="ctx-page">
        {header}
        {notices.error ? <Alert kind="error">{notices.error}</Alert> : null}
      </div>
    );
  }
  return (
    <div className="ctx-page">
      {header}
      <Guide />
      <NoticeAlerts notices={notices} />
      <Section
        number={1}
        anchor="context-basics"
        title={t('Что ассистент должен знать')}
        lead={t(
          'Сведения и правила для локального чата и черновиков. После правок нажмите «Сохранить контекст».',
        )}
      >
        <BasicsSection profile={profile} />
      </Section>
      <Section
        number={2}
        anchor="context-writing"
        title={t('Как писать ответы')}
        lead={t(
          'Профиль передаёт вашу манеру письма, методичка задаёт правила подготовки черновиков.',
        )}
      >
        <StyleProfileCard
          profile={profile.styleProfile}
          saving={profile.saving}
          notices={notices}
        />
        <PlaybookCard
          instructions={profile.settings.instructions}
          onSaved={profile.setSettings}
          notices={notices}
        />
        <SampleLetters />
      </Section>
      <Section
        number={3}
        anchor="context-correspondence"
        title={t('Опыт из переписки')}
        lead={t(
          'Автоматический отбор реальных ответов, отдельные очереди исключений и справочные документы. Корпус можно пополнять по расписанию.',
        )}
      >
        <CorpusSection />
      </Section>
      <Section
        number={4}
        anchor="context-training"
        title={t('Обучение моему стилю')}
        lead={t(
          'Дополнительный шаг после проверки переписки. Сначала подготовьте примеры, затем обучите модель и сравните ответы.',
        )}
      >
        <TrainingSection />
      </Section>
    </div>
  );
}
