-- Mato Grosso's FEEF: 10 % of the benefit of the establishment's sales from the demo month on.
UPDATE OBRIX_FIS.PARAMETRO_LIVROS
   SET CALCULA_FEEF = 1,
       PERCENTUAL_FEEF = 10,
       COMPETENCIA_INICIO_FEEF = :inicio,
       ID_HISTORICO_ICMS = 21,
       CODIGO_RECEITA_FEEF = '9800',
       ID_TABELA_OBRIGACAO_FEEF = 8
 WHERE CODIGO_EMPRESA = :e
