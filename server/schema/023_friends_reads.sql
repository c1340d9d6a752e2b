-- What a user learns of their friends. Each friend decides by their own
-- sharing settings: a paused friend shares nothing, and a friend who shares
-- free time only is seen busy without what: their classes and events come
-- with the subject, title, room and type "" and the colour "slate", and they
-- are never found by subject. Blocked accounts, either way, are left out.

-- The caller's friends who share at the moment, and whether they share all.
create function public.sharing_friends(p_user uuid) returns table (friend_id uuid, full_view boolean)
language sql stable security definer set search_path = '' as $$
  select p.id, p.share_mode = 'full'
    from public.friendships f
    join public.profiles p on p.id = case when f.requester_id = p_user then f.addressee_id else f.requester_id end
   where f.status = 'accepted' and p_user in (f.requester_id, f.addressee_id)
     and not p.paused and not public.blocked_between(p_user, p.id)
$$;
revoke execute on function public.sharing_friends(uuid) from public, anon, authenticated;

-- Friends, requests both ways and e-mail invitations. The sharing fields and
-- the photo are the friend's; other rows carry the defaults and no photo.
create function public.list_friends() returns json
language sql stable security definer set search_path = '' as $$
  with me as (select public.signed_in_user() as id),
  related as (
    select f.id as ref_id, f.created_at,
           case when f.requester_id = me.id then f.addressee_id else f.requester_id end as other_id,
           case when f.status = 'accepted' then 'friend'
                when f.addressee_id = me.id then 'incoming' else 'outgoing' end as kind
      from public.friendships f, me
     where me.id in (f.requester_id, f.addressee_id)
  ),
  listed as (
    select r.kind, r.ref_id, r.other_id, public.display_name(r.other_id) as name, p.email,
           case when r.kind = 'friend' then p.share_mode else 'free' end as share_mode,
           r.kind = 'friend' and p.paused as paused,
           r.kind = 'friend' and p.same_class_alert as same_class_alert,
           case when r.kind = 'friend' then p.avatar_path end as avatar_path,
           case when r.kind = 'friend' and p.avatar_path is not null then p.avatar_rev::text end as avatar_rev,
           r.created_at
      from related r join public.profiles p on p.id = r.other_id, me
     where not public.blocked_between(me.id, r.other_id)
    union all
    select 'invite', i.id, null, '', i.email, 'free', false, false, null, null, i.created_at
      from public.friend_invitations i, me
     where i.inviter_id = me.id
  )
  select coalesce(json_agg(json_build_object(
           'kind', l.kind, 'ref_id', l.ref_id, 'other_id', l.other_id, 'name', l.name, 'email', l.email,
           'share_mode', l.share_mode, 'paused', l.paused, 'same_class_alert', l.same_class_alert,
           'avatar_path', l.avatar_path, 'avatar_rev', l.avatar_rev)
         order by array_position(array['friend', 'incoming', 'outgoing', 'invite'], l.kind), lower(l.name),
                  l.created_at), '[]'::json)
    from listed l
$$;

-- The weekly classes of the friends who share.
create function public.friends_schedules() returns json
language sql stable security definer set search_path = '' as $$
  select coalesce(json_agg(json_build_object(
           'friend_id', c.user_id, 'day', c.day,
           'start_time', to_char(c.start_time, 'HH24:MI'), 'end_time', to_char(c.end_time, 'HH24:MI'),
           'subject', case when s.full_view then c.subject else '' end,
           'room', case when s.full_view then c.room else '' end,
           'type', case when s.full_view then c.type else '' end,
           'color', case when s.full_view then c.color else 'slate' end,
           'custom_hex', case when s.full_view then c.custom_hex end,
           'class_id', c.id)
         order by c.user_id, c.day, c.start_time), '[]'::json)
    from public.sharing_friends(public.signed_in_user()) s
    join public.classes c on c.user_id = s.friend_id
$$;

-- The friends' plans for the days from p_from to p_to (at most a year):
-- the term, the changes of single classes, the planned events, one element
-- per day for an event of several days (its own times on its first and last
-- day, the whole day between), and the days off that touch the window.
create function public.friends_plan(p_from date, p_to date) returns json
language sql stable security definer set search_path = '' as $$
  with days as (select p_from as first_day, least(p_to, p_from + 366) as last_day)
  select coalesce(json_agg(json_build_object(
           'friend_id', s.friend_id,
           'term_start', (select to_char(t.start_date, 'YYYY-MM-DD') from public.schedule_terms t
                           where t.user_id = s.friend_id),
           'term_end', (select to_char(t.end_date, 'YYYY-MM-DD') from public.schedule_terms t
                         where t.user_id = s.friend_id),
           'overrides', coalesce((
             select json_agg(json_build_object(
                      'class_id', o.class_id, 'date', to_char(o.date, 'YYYY-MM-DD'), 'kind', o.kind,
                      'start_time', to_char(o.start_time, 'HH24:MI'), 'end_time', to_char(o.end_time, 'HH24:MI'))
                    order by o.date, o.class_id)
               from public.class_overrides o
              where o.user_id = s.friend_id and o.date between w.first_day and w.last_day), '[]'::json),
           'events', coalesce((
             select json_agg(json_build_object(
                      'date', to_char(d.day, 'YYYY-MM-DD'),
                      'title', case when s.full_view then e.title else '' end,
                      'start_time', case when d.day = e.date then to_char(e.start_time, 'HH24:MI') else '00:00' end,
                      'end_time', case when d.day = e.date + e.span_days then to_char(e.end_time, 'HH24:MI')
                                       else '23:59' end,
                      'color', case when s.full_view then e.color else 'slate' end)
                    order by d.day, e.start_time)
               from public.calendar_events e
               cross join lateral (
                 select g::date as day
                   from generate_series(greatest(e.date, w.first_day)::timestamp,
                                        least(e.date + greatest(e.span_days, 0), w.last_day)::timestamp,
                                        interval '1 day') g) d
              where e.user_id = s.friend_id and e.status = 'planned'
                and e.date <= w.last_day and e.date + greatest(e.span_days, 0) >= w.first_day), '[]'::json),
           'ranges', coalesce((
             select json_agg(json_build_object(
                      'start_date', to_char(r.start_date, 'YYYY-MM-DD'), 'end_date', to_char(r.end_date, 'YYYY-MM-DD'))
                    order by r.start_date)
               from public.day_off_ranges r
              where r.user_id = s.friend_id and r.start_date <= w.last_day and r.end_date >= w.first_day),
             '[]'::json))
         order by s.friend_id), '[]'::json)
    from public.sharing_friends(public.signed_in_user()) s, days w
$$;

-- The classes of friends who share their whole timetable whose subject is the
-- given one, compared without regard to case and surrounding spaces.
create function public.friend_classmates(p_subject text) returns json
language sql stable security definer set search_path = '' as $$
  select coalesce(json_agg(json_build_object(
           'friend_id', c.user_id, 'day', c.day,
           'start_time', to_char(c.start_time, 'HH24:MI'), 'end_time', to_char(c.end_time, 'HH24:MI'),
           'class_id', c.id)
         order by c.user_id, c.day, c.start_time), '[]'::json)
    from public.sharing_friends(public.signed_in_user()) s
    join public.classes c on c.user_id = s.friend_id
   where s.full_view and lower(btrim(c.subject)) = lower(btrim(p_subject))
$$;

revoke execute on function public.list_friends(), public.friends_schedules(), public.friends_plan(date, date),
  public.friend_classmates(text) from public, anon;
grant execute on function public.list_friends(), public.friends_schedules(), public.friends_plan(date, date),
  public.friend_classmates(text) to authenticated;
